/*
 * Checks how serial devices are named, which paths count as usable ones, and how a port behaves
 * when its line goes away. A pseudo-terminal takes the place of the hardware: the test holds the
 * master end and the port opens the other by its name, so bytes written at one end arrive at the
 * other. Closing the master acts as the line being lost.
 */
#include "platform/system/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "tests/support/temp_directory.h"

namespace platform {
namespace {

TEST(SerialPort, DevicesComeFromTheEnvironmentOrTheFirstTwoSerialLines) {
  unsetenv("VIEWER_COM1");
  // An empty value counts as not set, so the default device is used.
  setenv("VIEWER_COM2", "", 1);
  EXPECT_EQ(serialDevice(0), "/dev/ttyS0");
  EXPECT_EQ(serialDevice(1), "/dev/ttyS1");
  setenv("VIEWER_COM1", "/dev/ttyACM0", 1);
  setenv("VIEWER_COM2", "/dev/ttyUSB1", 1);
  EXPECT_EQ(serialDevice(0), "/dev/ttyACM0");
  EXPECT_EQ(serialDevice(1), "/dev/ttyUSB1");
  EXPECT_EQ(serialDevice(2), "");
  EXPECT_EQ(serialDevice(-1), "");
  unsetenv("VIEWER_COM1");
  unsetenv("VIEWER_COM2");
}

TEST(SerialPort, AvailableOnlyWhenTheDeviceOpensAsATerminal) {
  UniqueFd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_TRUE(master.valid());
  ASSERT_EQ(grantpt(master.get()), 0);
  ASSERT_EQ(unlockpt(master.get()), 0);
  testing_support::TempDirectory dir;
  EXPECT_TRUE(serialDeviceAvailable(ptsname(master.get())));
  // A regular file opens without trouble but is no terminal, so a successful open is not enough.
  EXPECT_FALSE(serialDeviceAvailable(dir.write("ttyS0", "")));
  EXPECT_FALSE(serialDeviceAvailable(dir.path()));
  EXPECT_FALSE(serialDeviceAvailable("/dev/null"));
  EXPECT_FALSE(serialDeviceAvailable("/nonexistent/ttyS0"));
  EXPECT_FALSE(serialDeviceAvailable(""));
  EXPECT_FALSE(SerialPort::open("/dev/null").has_value());
}

TEST(SerialPort, AGoneLineIsLostInsteadOfWaitedFor) {
  UniqueFd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_TRUE(master.valid());
  ASSERT_EQ(grantpt(master.get()), 0);
  ASSERT_EQ(unlockpt(master.get()), 0);
  std::optional<SerialPort> port = SerialPort::open(ptsname(master.get()));
  ASSERT_TRUE(port.has_value());
  ASSERT_TRUE(port->send('A', 10));
  char byte = 0;
  ASSERT_EQ(read(master.get(), &byte, 1), 1);
  EXPECT_EQ(byte, 'A');
  ASSERT_EQ(write(master.get(), "\xff", 1), 1);
  // 0xff must arrive as data, not be mistaken for an error or an end of input.
  EXPECT_EQ(port->receive(10), std::optional<std::uint8_t>(0xff));
  EXPECT_FALSE(port->receive(1).has_value());
  // Silence alone does not make the line lost.
  EXPECT_FALSE(port->lost());

  master.reset();
  EXPECT_FALSE(port->receive(1000).has_value());
  EXPECT_TRUE(port->lost());
  EXPECT_FALSE(port->send('A', 1000));
}

}  // namespace
}  // namespace platform
