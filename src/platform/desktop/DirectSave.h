#pragma once
// A file promised to a file manager by a drag: the X direct-save protocol. The drag's source
// window carries the suggested file name in its XdndDirectSave0 property; a drop target that
// speaks the protocol writes back there the URI of the file it wants, then asks the drag for
// XdndDirectSave0, and the source answers "S" (it saves the file there) or "E" (it cannot).
// This lets a save that still has to be read from the card be dropped onto a folder: the file is
// written once it has been read, at the place the target named.
#include <memory>
#include <string>

namespace ombrel {

class DirectSaveProperty {
public:
    virtual ~DirectSaveProperty() = default;
    // Puts the suggested file name on the running drag's source window.
    virtual void offer(const std::string& fileName) = 0;
    // The URI a drop target wrote there; empty when there is none.
    virtual std::string target() = 0;
    // Takes the property away again, once the drag is over.
    virtual void clear() = 0;
};

// The property of this program's drags on an X11 display; nothing where the platform has no such
// protocol (Wayland, the offscreen platform).
std::shared_ptr<DirectSaveProperty> desktopDirectSave();

} // namespace ombrel
