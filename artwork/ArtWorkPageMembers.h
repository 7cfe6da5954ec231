#pragma once

// What the main window's commands need of the Art Work page beyond the page
// contract (core/ui/DocumentPage.h): its design text is the DesignTextPage
// capability; these are its own.
class ArtWorkPageMembers {
public:
    // Makes the art work from the design the page holds, with the effect
    // settings on show (send to art work, opening a design on this page).
    virtual void ApplyEffects() = 0;
    // Asks for a grid size and makes the art work on show the page's new
    // design (Edit > "Commit art work").
    virtual void Commit() = 0;

protected:
    ~ArtWorkPageMembers() = default;
};
