#pragma once

namespace velkor {

// Lets libxml2 read documents declared "windows-1254" (or "cp1254", any case) with the program's own
// Windows-1254 table on every system: a libxml2 built without iconv (the Windows build) knows no such
// encoding. Registers once; safe to call again.
void registerTurkishEncoding();

} // namespace velkor
