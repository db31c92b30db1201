#pragma once

// Puts the process-wide device state back as a fresh process has it: the image (power-on content), every
// member of the accessor object (page words, save location, staging buffer, upload acknowledgement, EXP
// refresh triple, packet count), the per-preset packet counts and an empty command queue. Tests call it
// before each case, so no state leaks from one case into the next.
void resetDeviceState();
