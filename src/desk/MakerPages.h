#pragma once
// The maker's pages under /desk/: sign-in and sign-out, the queue of orders,
// each order with its summary, memory map, file check, status history and
// status form, its file and its production runs. Server-side HTML, no
// script; every text from a file or the store is escaped (HtmlText.h).

namespace httplib {
class Server;
}

namespace kelmark::desk {

struct DeskContext;

void AddMakerPages(httplib::Server& http, DeskContext& desk);

} // namespace kelmark::desk
