// Runs the updater's mode query against whatever hidapi and libusb the process got:
// under LD_PRELOAD, the virtual unit. Prints "answer|name|version2|mode|address".
#include "mylibusb.h"

#include <cstdio>

int main(int argc, char **argv) {
    MyLibusb link;
    const int answer = link.Open(0, 0, 0, argc > 1 ? argv[1] : "Zenvo Kap Pro", true);
    std::printf("%d|%s|%s|%s|%d\n", answer, MyLibusb::fieldText(link.modelName, 32).c_str(),
                MyLibusb::fieldText(link.version2, 7).c_str(), MyLibusb::fieldText(link.mode, 2).c_str(),
                int(link.GetDeviceAddress()));
    return 0;
}
