#include <gtest/gtest.h>

#include "QtPrint.h"
