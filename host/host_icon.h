#pragma once

#include <QIcon>

namespace host {
// The program's icon: data/ovalo_icon.png beside the program when present, else a drawn mark.
QIcon programIcon();
}
