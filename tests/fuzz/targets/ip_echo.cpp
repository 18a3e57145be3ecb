#include "targets.h"

#include "core/workstation.h"

namespace fuzz {

void ipEcho(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString address = workstation::parseIpEcho(answer);
    require(!address.isEmpty(), "an empty address");
    if (address == QLatin1String("Local")) return;
    // a piece of the answer after "Address:", never into the markup that follows
    require(answer.contains(QLatin1String("Address:")), "an address from an answer without one");
    require(answer.contains(address), "an address that the answer does not hold");
    require(!address.contains(QLatin1Char('<')), "markup in the address");
}

}  // namespace fuzz
