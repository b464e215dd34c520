// Pointer bindings of clips and clips made by code, written once for screens and for the small clips that arm
// themselves (logos, advert boxes, the mute button). A binding has a key (ListenerKey):
// bound twice it is one binding, and it is removed by its key.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Event.h"
#include "runtime/ListenerKey.h"
#include "runtime/MovieClip.h"

namespace ui {

enum class Look { Plain, Hover };   // Hover: a plain two-frame clip shows frame 2 while the pointer is over it

// Click: the hand cursor (a BitmapButton keeps its own, over its drawn pixels), the look,
// the handler with the clicked clip.
void bindClick(rt::MovieClip* clip, const rt::ListenerKey& key, std::function<void(rt::MovieClip&)> handler,
               Look look = Look::Plain);
void unbindClick(rt::MovieClip* clip, const rt::ListenerKey& key);
// Press (a tool taken up, a logo that opens its page as the pointer goes down): the hand
// cursor and the handler with the event.
void bindPress(rt::MovieClip* clip, const rt::ListenerKey& key, std::function<void(rt::Event&)> handler);
void hover(rt::MovieClip* clip);              // frame 2 while the pointer is over it, frame 1 after

// A library clip made by code (a popup, a tool), named; null and said on stderr when the
// library has no such symbol.
std::unique_ptr<rt::MovieClip> makeClip(const std::string& symbol, const std::string& instanceName);

}  // namespace ui
