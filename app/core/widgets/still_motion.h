#pragma once

// Whether endless motion stands still (a spinner's turn): the screenshot tool takes every
// picture at the same moment of it, whatever the machine's speed. Off in the program.
namespace still_motion {
bool on();
void set(bool still);
}  // namespace still_motion
