/*
 * Answers whether a microphone exists by listing Qt Multimedia's inputs afresh on each call.
 */
#include <QAudioDevice>
#include <QMediaDevices>

#include "app/platform/media_devices.h"
#include "app/core/loader/on_demand_library.h"

APP_ON_DEMAND_EXPORT bool appMediaHasAudioInput() { return !QMediaDevices::audioInputs().isEmpty(); }
