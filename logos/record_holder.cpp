/*
 * Builds the '@'-prefixed printer holder and tells it apart from a link name; the only pair never
 * taken as the same printer is two different printer holders.
 */
#include "logos/record_holder.h"

namespace stampa {

std::string PrinterHolder(const std::string& maker, const std::string& model,
                          const std::string& serial) {
    return "@" + maker + "/" + model + "/" + serial;
}

bool NamesAPrinter(const std::string& holder) {
    return !holder.empty() && holder[0] == '@';
}

bool MayBeTheSamePrinter(const std::string& a, const std::string& b) {
    return a == b || !NamesAPrinter(a) || !NamesAPrinter(b);
}

}  // namespace stampa
