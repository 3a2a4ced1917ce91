// The pool that holds freshly created objects until the end of the frame. Main thread only.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* obj);
    // Releases every object added so far (objects released here may add new ones; those are drained
    // too).
    void drain();

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
