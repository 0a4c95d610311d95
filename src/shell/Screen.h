#pragma once
// What the main menu knows of a screen: it is shown modeless and then its
// public init prepares it afresh.
namespace kavro {

class Screen {
public:
    virtual ~Screen() = default;
    virtual void init() = 0;
};

}  // namespace kavro
