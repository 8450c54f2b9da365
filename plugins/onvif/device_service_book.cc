/*
 * Maps a camera's host and port to its device service address in one map shared by the whole
 * plug-in. Each function takes the same lock for its map access, so a search may write while other
 * threads look addresses up.
 */
#include "plugins/onvif/device_service_book.h"

#include <map>
#include <mutex>
#include <utility>

namespace onvif {
namespace {

struct Book {
  std::mutex lock;
  std::map<std::pair<std::string, int>, ServiceAddress> services;
};

Book& TheBook() {
  // A static of the plug-in itself: unloading the plug-in destroys it, so
  // nothing it holds outlives the plug-in.
  static Book book;
  return book;
}

}  // namespace

void RememberDeviceService(const std::string& host,
                           int port,
                           const ServiceAddress& service) {
  Book& book = TheBook();
  std::lock_guard<std::mutex> hold(book.lock);
  auto key = std::make_pair(host, port);
  // A known key is replaced in place, even at the limit. A new key first drops the lowest key in
  // map order, host before port, which need not be the oldest.
  if (book.services.size() >= kMaxRememberedCameras &&
      !book.services.count(key)) {
    book.services.erase(book.services.begin());
  }
  book.services[std::move(key)] = service;
}

ServiceAddress DeviceServiceFor(const std::string& host, int port) {
  Book& book = TheBook();
  std::lock_guard<std::mutex> hold(book.lock);
  auto it = book.services.find(std::make_pair(host, port));
  return it != book.services.end() ? it->second
                                   : DefaultDeviceService(host, port);
}

void ForgetDeviceServicesForTesting() {
  Book& book = TheBook();
  std::lock_guard<std::mutex> hold(book.lock);
  book.services.clear();
}

}  // namespace onvif
