#pragma once
// The order API: customers post project files; the maker's tools, with a
// Bearer token, list orders, read them, change their status and download
// their files and production runs.

namespace httplib {
class Server;
}

namespace kelmark::desk {

struct DeskContext;

void AddOrderApi(httplib::Server& http, DeskContext& desk);

} // namespace kelmark::desk
