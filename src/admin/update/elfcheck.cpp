/*
 * Reads the fixed start of an ELF header from raw bytes and compares it with the running program's
 * own header, turning each mismatch into a sentence for the user. readElfHeader is the only
 * parser. notAnExecutable judges the kind of file, and notRunnableHere adds the comparison with
 * runningElfHeader, which is read once per process.
 */
#include "admin/update/elfcheck.h"

#include <QFile>

namespace admin {
namespace {

// Reads a 16-bit field at byte offset at in either byte order, and the caller must keep at+1 in
// range. Example: bytes 0x3E 0x00 read little-endian, or 0x00 0x3E read big-endian, both give 62.
int field16(const QByteArray& b, int at, bool little)
{
    const auto lo = static_cast<unsigned char>(b[at + (little ? 0 : 1)]);
    const auto hi = static_cast<unsigned char>(b[at + (little ? 1 : 0)]);
    return lo | (hi << 8);
}

}  // namespace

ElfHeader readElfHeader(const QByteArray& head)
{
    ElfHeader h;
    // Below 20 bytes even the type and machine fields do not fit, so the header stays invalid.
    if (head.size() < 20 || !head.startsWith("\x7f"
                                             "ELF")) return h;
    const char cls = head[4], data = head[5];
    // Only class 1 or 2 and data 1 or 2 are accepted; any other value leaves the header invalid.
    if ((cls != 1 && cls != 2) || (data != 1 && data != 2)) return h;
    h.wordBits = cls == 1 ? 32 : 64;
    h.littleEndian = data == 1;
    // The code requires 52 bytes for a 32-bit file and 64 for a 64-bit one; a shorter head leaves
    // valid false, although wordBits and littleEndian are already set.
    if (head.size() < (h.wordBits == 32 ? 52 : 64)) return h;
    h.type = field16(head, 16, h.littleEndian);
    h.machine = field16(head, 18, h.littleEndian);
    h.valid = true;
    return h;
}

const ElfHeader& runningElfHeader()
{
    // Initialised on the first call and kept for the life of the process. If the file cannot be
    // opened, the cached header stays invalid and every later notRunnableHere reports that this
    // computer's kind cannot be determined.
    static const ElfHeader own = [] {
        QFile self(QStringLiteral("/proc/self/exe"));
        return self.open(QIODevice::ReadOnly) ? readElfHeader(self.read(64)) : ElfHeader();
    }();
    return own;
}

QString machineName(int machine)
{
    switch (machine) {
    case 3: return QStringLiteral("x86 (32-bit)");
    case 40: return QStringLiteral("ARM (32-bit)");
    case 62: return QStringLiteral("x86-64");
    case 183: return QStringLiteral("AArch64");
    case 243: return QStringLiteral("RISC-V");
    case 21: return QStringLiteral("PowerPC 64");
    case 22: return QStringLiteral("IBM Z");
    // Any number not listed is shown as "machine N".
    default: return QStringLiteral("machine %1").arg(machine);
    }
}

QString notAnExecutable(const QByteArray& head)
{
    if (head.isEmpty()) return QStringLiteral("The file is empty.");
    if (head.startsWith("MZ")) return QStringLiteral("The file is a Windows program, not a program for this system.");
    const ElfHeader h = readElfHeader(head);
    if (!h.valid) return QStringLiteral("The file is not a program (an ELF executable).");
    // Any other type value is refused, even when the ELF header itself is valid.
    if (h.type != 2 && h.type != 3) return QStringLiteral("The file is an ELF file but not an executable program.");
    return {};
}

QString notRunnableHere(const QByteArray& head)
{
    const QString kind = notAnExecutable(head);
    if (!kind.isEmpty()) return kind;
    const ElfHeader h = readElfHeader(head);
    const ElfHeader& own = runningElfHeader();
    if (!own.valid) return QStringLiteral("The kind of this computer cannot be determined (/proc/self/exe is unreadable).");
    // All three must match, so a build for the same machine with another word size or byte order
    // is still refused.
    if (h.machine != own.machine || h.wordBits != own.wordBits || h.littleEndian != own.littleEndian)
        return QStringLiteral("The program is built for %1 (%2-bit), this computer runs %3 (%4-bit) programs.")
            .arg(machineName(h.machine))
            .arg(h.wordBits)
            .arg(machineName(own.machine))
            .arg(own.wordBits);
    return {};
}

}  // namespace admin
