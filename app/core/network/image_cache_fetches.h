#pragma once

// Picture fetches still on the way (each ends by its time limit at the latest): a process that
// ends on purpose, such as the screenshot tool, waits for them first. The UI thread's only.
int openImageCacheFetches();
