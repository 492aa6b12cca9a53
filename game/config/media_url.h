// Addresses of the pictures and videos that a configuration document names.
//
// A reference is absolute ("https://cdn.example.com/a.png") or relative to the document that names
// it ("../images/a.png", "/promo/a.png"), as in a web page; relative references let the bundled
// server folder name its own files wherever the content folder is installed. Dot segments of a
// relative reference are removed and never climb above the root.
//
// Only the web may be named by a downloaded document: http and https references are taken from any
// document, file references only from a document that is itself a local file (the bundled folder).
// A document fetched from a server therefore never makes the game read a file of the device, let
// alone copy one into its data folder.
#pragma once

#include <string>
#include <string_view>

namespace kickramp {

// The address to fetch, or "" for an empty reference and for a refused one; `refusal` then says
// why (it stays empty for an empty reference).
std::string ResolveMediaUrl(std::string_view documentUrl, std::string_view reference, std::string& refusal);

// The scheme of `url` in lower case ("http", "file"), or "" when it has none.
std::string UrlScheme(std::string_view url);

// "file://" and the absolute path, bytes outside the unreserved characters and "/" percent-encoded.
std::string FileUrl(std::string_view absolutePath);

}  // namespace kickramp
