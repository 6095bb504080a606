#pragma once
// The program-wide mouse pointer over Qt's application override cursor.
#include "platform/cursor.h"

namespace plat {

class QtCursorControl : public CursorControl {
public:
    int current() const override;
    void set(int pointer) override;
};

} // namespace plat
