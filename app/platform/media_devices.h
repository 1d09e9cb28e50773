#pragma once

// What the machine has for sound and pictures, asked of Qt Multimedia (the on-demand media
// library) only when a feature needs to know.

namespace platform {

// Whether a microphone exists. Throws OnDemandLibraryMissing when the media library is missing.
bool hasAudioInput();

}  // namespace platform
