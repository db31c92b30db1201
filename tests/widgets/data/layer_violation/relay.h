#pragma once

#include <QString>
#include <hidapi/hidapi.h>
