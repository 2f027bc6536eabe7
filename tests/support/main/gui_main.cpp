#include <QApplication>

#include <gtest/gtest.h>

// The widgets under test need an application object; the platform is the
// offscreen one, so nothing is drawn and nothing waits for a user.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
