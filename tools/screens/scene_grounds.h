#pragma once

#include <QString>
#include <QStringList>

// The page each lone sheet or dialog scene opens from, by the scenes' names: in the desktop
// window the sheet stands over that page's scene, as the program opens it there.
QString sceneGround(const QString& scene);
// The rows that name a scene, or a page, that is not among `scenes`.
QStringList unknownSceneGrounds(const QStringList& scenes);
