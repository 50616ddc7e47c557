/*
 * Checks that human_exc, called inside a catch block, reports the caught exception's type and its
 * message, each ended by a newline.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/human_exc.h"

using namespace tamsel;

TEST(HumanExc, ReportsKindAndMessageOnLinesOfTheirOwn) {
    std::string report;
    try {
        throw std::invalid_argument("bad thing");
    } catch (...) {
        report = human_exc();
    }
    EXPECT_EQ(report, "std::invalid_argument\nbad thing\n");
}
