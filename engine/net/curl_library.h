// libcurl, loaded the first time a request goes to curl (engine/net/curl_library.cpp defines every
// curl function the web client calls and forwards it to libcurl, libcurl.so.4 on Debian). Most runs read only the
// bundled configuration server, which the content layer serves, and never load curl and the
// libraries under it (TLS, Kerberos, LDAP, SSH).
#pragma once

#include <string>

namespace kr {

// True once libcurl is loaded (loading it on the first call); false with `error` naming the
// library and the loader's reason.
bool LoadCurl(std::string& error);

}  // namespace kr
