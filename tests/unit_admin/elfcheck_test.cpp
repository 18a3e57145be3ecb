// Which files may be published and installed: ELF executables, and for an
// install only those of this computer's kind.

#include "admin/update/elfcheck.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

QByteArray ownHead()
{
    // Linux exposes the running test binary here. Its first 64 bytes cover a full ELF64 header; if
    // the file cannot be opened, the empty read fails the validity assert that follows.
    QFile self(QStringLiteral("/proc/self/exe"));
    EXPECT_TRUE(self.open(QIODevice::ReadOnly));
    return self.read(64);
}

// the running program's header with one 16-bit field changed
QByteArray withField(QByteArray head, int offset, int value)
{
    // Byte 5 of the ELF identification gives the byte order, 1 meaning little-endian, so the
    // 16-bit value is stored low byte first or last to match.
    const bool little = head[5] == 1;
    head[offset + (little ? 0 : 1)] = char(value & 0xff);
    head[offset + (little ? 1 : 0)] = char((value >> 8) & 0xff);
    return head;
}

}  // namespace

// Each check returns an empty string to allow and a reason to refuse. notAnExecutable accepts the
// fixed-address and position-independent types; notRunnableHere also requires this computer's
// machine and word size.
TEST(ElfCheck, OnlyExecutablesOfThisComputerAreRunnableHere)
{
    const QByteArray own = ownHead();
    ASSERT_TRUE(admin::readElfHeader(own).valid);
    const int machine = admin::readElfHeader(own).machine;
    QByteArray otherClass = own;
    // Byte 4 is the ELF class, so swapping 1 and 2 gives a header of the other word size with
    // nothing else changed.
    otherClass[4] = char(own[4] == 2 ? 1 : 2);

    struct Case {
        const char* what;
        QByteArray head;
        bool executable;  // may be published
        bool runsHere;    // may be installed
    };
    const std::vector<Case> cases = {
        {"this program", own, true, true},
        {"position-independent (ET_DYN)", withField(own, 16, 3), true, true},
        {"fixed-address (ET_EXEC)", withField(own, 16, 2), true, true},
        {"an object file (ET_REL)", withField(own, 16, 1), false, false},
        {"another machine", withField(own, 18, machine == 183 ? 62 : 183), true, false},
        {"another word size", otherClass, true, false},
        {"empty", QByteArray(), false, false},
        {"a Windows program", QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8) + QByteArray(56, '\0'), false, false},
        {"a script", QByteArray("#!/bin/sh\nexec true\n"), false, false},
        {"the magic alone", QByteArray("\x7f"
                                       "ELF"),
         false, false},
        {"a header cut short", own.left(30), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(admin::notAnExecutable(c.head).isEmpty(), c.executable) << c.what;
        EXPECT_EQ(admin::notRunnableHere(c.head).isEmpty(), c.runsHere) << c.what;
    }
    // the refusal names both kinds of computer
    const QString why = admin::notRunnableHere(withField(own, 18, 243));
    EXPECT_TRUE(why.contains(QStringLiteral("RISC-V"))) << why.toStdString();
    EXPECT_TRUE(why.contains(admin::machineName(machine))) << why.toStdString();
}
