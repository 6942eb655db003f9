// Whose an entry of the working folder's per-model records is (what was sent
// as NV graphics, the FLASH "unknown" mark): a printer that told who it is —
// maker, model and serial number — by that, "@MAKER/MODEL/SERIAL", the same
// over any link; else the link's name ("COM1", "QZUSB-0", "host:9100"), which
// may be any printer of the model, and a printer may be reached over more
// than one link.
//
// So two printers that told who they are never share an entry, and anything
// unsure is treated as possibly the same printer: an entry costs a definition
// when it is forgotten, a logo never updated when it is wrongly kept.
#pragma once

#include <string>

namespace stampa {

// "@MAKER/MODEL/SERIAL".
std::string PrinterHolder(const std::string& maker, const std::string& model,
                          const std::string& serial);

// Whether `holder` names a printer (rather than a link).
bool NamesAPrinter(const std::string& holder);

// Whether entries of `a` and `b` may be of the same printer: they are the
// same holder, or either is a link.
bool MayBeTheSamePrinter(const std::string& a, const std::string& b);

}  // namespace stampa
