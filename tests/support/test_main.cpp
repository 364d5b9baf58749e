// Every test program's main. The program works in a scratch folder of its
// own, so Log.txt and whatever else a test leaves in the working folder never
// meet another test's: ctest runs each test as a process, many at once.
#include <gtest/gtest.h>

#include "support/test_folder.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestFolder folder("kelvara-tests");
    return RUN_ALL_TESTS();
}
