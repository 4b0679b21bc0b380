#include "app/common/UnmovedPlaces.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

// A window's stored place that does not fit the screen is moved onto it when
// the window shows. That move is the program's, not the user's: it is not
// written back, so a settings file that cannot be written gives no message
// when windows open and close or OK, Apply and Cancel change nothing.
TEST_F(UnmovedPlaces, OpeningAndClosingEveryWindowWritesNothing) { openAndCloseEveryWindow(); }

// A window the user moved is still stored where it was left; over a file
// that cannot be written, its close is never refused and the failure is
// told once.
TEST_F(UnmovedPlaces, AMovedWindowIsStoredAndAFailureNeverKeepsItOpen) { moveAndCloseWindows(); }
