#pragma once

// Media the "dev" conversations carry: a picture drawn here, a short voice note written as
// a tone, and a few seconds of video, each made once per process (nothing is downloaded).

#include <QByteArray>

// A 960x640 PNG: a sky, a sun and two hills.
QByteArray mockChatSamplePicturePng();
// A 16-bit mono PCM WAV of `ms` milliseconds: a soft two-note chime.
QByteArray mockChatSampleVoiceWav(int ms);
// A Matroska file of motion-JPEG frames (`frames` at 10 per second, 320x240): a ball
// crossing the picture.
QByteArray mockChatSampleVideoMkv(int frames);
