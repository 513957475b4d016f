#pragma once
// The XML file store (table XMLFORFILES): client data set packets kept in the year's
// database under the upper-cased file name of a path (folder dropped at "\", "/" and ":").
//
// A file of that path found on disk is imported into the store first and renamed
// "_IMPORTADO_" + its name, so the disk copy is read once. Saving always stores the packet,
// also an empty one: a previous run's document never stays behind as if it were current.
// These are TDM members (core/Dm.h); this header adds the signatories' entry point.

#include <QString>
#include <functional>

namespace zalp::core {

// Opens the signatories form through the main window's menu (installed by the main window).
void DefineAbreAssinaturas(std::function<void()> fn);

} // namespace zalp::core
