#pragma once
// Whether a file's bytes are a program this computer can run: an ELF executable
// of the running program's class, byte order and machine. A published update is
// only ever installed when they are, so a file of another kind (a Windows
// program, a script, a truncated download) can never take the program's place.

#include <QByteArray>
#include <QString>

namespace admin {

struct ElfHeader {
    bool valid = false;  // starts with the ELF magic and is long enough for its header
    int wordBits = 0;    // 32 or 64
    bool littleEndian = false;
    int type = 0;  // ET_EXEC 2, ET_DYN 3 (position-independent executables)
    int machine = 0;
};

// The header read from the first bytes of a file (64 are enough).
ElfHeader readElfHeader(const QByteArray& head);

// The running program's own header (from /proc/self/exe).
const ElfHeader& runningElfHeader();

// "" when the bytes are an ELF executable (of any machine); otherwise a sentence
// saying what they are not.
QString notAnExecutable(const QByteArray& head);
// "" when the bytes are an ELF executable this computer runs; otherwise why not.
QString notRunnableHere(const QByteArray& head);

// "x86-64", "AArch64", ... or "machine 243"
QString machineName(int machine);

}  // namespace admin
