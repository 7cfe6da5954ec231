#pragma once

#include <string>

// What the main window's commands need of the Art Work page beyond the page
// contract (core/ui/DocumentPage.h): its design text is the DesignTextPage
// capability; these are its own.
class ArtWorkPageMembers {
public:
    // Makes the art work from the design the page holds, with the effect
    // settings on show.
    virtual void ApplyEffects() = 0;
    // Takes design text as the page's design and makes its art work (send to
    // art work, opening a design on this page); true when the art work was
    // made. A design the page refuses is reported once (message 30),
    // changes nothing and runs no chain; a chain that the user stops, or
    // that fails (message 10), leaves the page with the design, settings and
    // art work it had.
    virtual bool MakeArtWork(const std::string& designText) = 0;
    // Asks for a grid size and makes the art work on show the page's new
    // design (Edit > "Commit art work").
    virtual void Commit() = 0;

protected:
    ~ArtWorkPageMembers() = default;
};
