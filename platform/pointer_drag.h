#pragma once
// A widget worked by dragging a pointer (mouse or finger) over it rather than by pressing it: a
// slider, the on-screen steering wheel. The window finds it under the pointer among the shown
// widgets, topmost first, and hands it every move of that pointer until the pointer lifts.
#include "platform/math.h"

class PointerDrag {
public:
    // False while the widget only shows something and takes no drag.
    virtual bool takes_drag() const { return true; }
    // How far beyond the widget's rect, above and below, a pointer still grabs it, as a share of
    // the rect's height: a thin slider is hard to hit with a finger.
    virtual float grab_margin() const { return 0.0f; }
    // `at`: the pointer relative to the widget's rect, (0, 0) at its centre and ±1 at its edges,
    // y growing down the screen; `first` on the move that grabbed it.
    virtual void drag(Vec2 at, bool first) = 0;
    virtual void let_go() = 0;

protected:
    ~PointerDrag() = default;
};
