#pragma once

#include "artwork/presentation/model/PresentationDocument.h"
#include "core/model/clsMemMan.h"
#include "core/services/Job.h"
#include "platform/Outcome.h"
#include "platform/gui/Picture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace artwork {

// The caption shadow's directions, in the order of their codes 0 to 7.
inline constexpr std::array<const char*, 8> ShadowDirectionNames = {"North west", "North", "North east", "East",
                                                                    "South east", "South", "South west", "West"};
inline constexpr int16_t SouthEast = 4;

// A presentation as a file gives it, ready to be taken: its source (the
// empty picture for none) and its settings.
struct OpenedPresentation {
    platform::gui::Picture source;
    PresentationValues settings; // without image text
};

// The presentation the page shows: one picture, the source, with the
// settings it is framed with, the choices the settings offer (the caption
// fonts and the shadow directions), the document's path and whether it
// changed since it was read or written. Framing the source is the page's
// work; this holds what is framed and what the file keeps.
class PresentationModel {
public:
    // The presentation before the page is first shown: no choices yet (so
    // no font and no direction), every colour the button face, the other
    // settings at their defaults.
    PresentationModel();

    // The first showing: the screen's fonts become the sorted font list with
    // its preferred entry chosen, the directions become choosable with
    // "South east" chosen, and the colours take their defaults (border
    // "LightGrey", frame "LightSteelBlue", caption black, shadow "DimGray",
    // canvas white).
    void SetUp(const std::vector<std::string>& screenFonts);
    // The caption fonts in list order; empty until SetUp.
    const std::vector<std::string>& Fonts() const { return fonts_; }
    // How many shadow directions can be chosen: 0 until SetUp, then 8.
    int16_t DirectionCount() const { return directionCount_; }

    // The settings, without image text. Settings change nothing shown until
    // the page frames the source again, and leave the presentation clean.
    const PresentationValues& Settings() const { return settings_; }
    void setText(std::string PresentationValues::*setting, std::string value);
    void setColor(int32_t PresentationValues::*setting, int32_t value);
    // False, keeping the value, for one outside the setting's range.
    bool setNumber(int16_t PresentationValues::*setting, int16_t value);
    // False, keeping the font, for a name the font list does not hold.
    bool setFontName(const std::string& name);
    // The canvas colour: a setting of the framing that the file does not keep.
    int32_t CanvasColor() const { return canvasColor_; }
    void setCanvasColor(int32_t color) { canvasColor_ = color; }

    // The source: never the framed result. A picture makes the presentation
    // one with contents for good; the empty picture removes the source only.
    const platform::gui::Picture& Source() const { return source_; }
    void setSource(const platform::gui::Picture& picture);
    bool HasContents() const { return hasContents_; }
    // The source is art work (scaled smoothly) rather than a design; the file
    // does not keep it.
    bool AsArtWork() const { return asArtWork_; }
    void setAsArtWork(bool value) { asArtWork_ = value; }

    // Every framing of the source changes the presentation, also one that fails.
    void MarkFramed() { dirty_ = true; }
    bool Dirty() const { return dirty_; }
    // The document's path ("" while untitled).
    const std::string& Name() const { return name_; }
    void setName(const std::string& path) { name_ = path; }

    // The work of making the file's store of the presentation, saved at the
    // date given, with the settings and the source taken now (its pixels
    // shared, not copied), so that it may run on a job's worker while the
    // page stays as it is: a camera's photo takes a while to put into image
    // text, which reads the job's stop as it goes. Its store is nothing when
    // the source cannot be put into image text.
    using StoreWork = std::function<std::optional<clsMemMan>(modMain::JobSteps& steps)>;
    StoreWork Store(core::Date saved) const;
    // The store was written to the path: the presentation is clean under it.
    void Saved(const std::string& path);

    // The work of reading a file's presentation as this one would take it,
    // with the settings and the choices taken now, so that it may run on a
    // job's worker, in two steps that read the job's stop as they go: the
    // file is read (row by row, its picture's image text a piece at a time),
    // then the next step decodes its picture (a camera's photo takes a
    // while). It gives the values the file gives that the settings take (a
    // font the list holds, a direction that can be chosen), these settings
    // elsewhere; refused, with the reason for the user, when the file holds
    // no presentation or its picture cannot be read.
    using ReadWork = std::function<platform::Outcome<OpenedPresentation>(modMain::JobSteps& steps)>;
    ReadWork Read(const std::string& path) const;
    // Takes what Read gave as the presentation, clean, under the path (its
    // caption moved in when given as a temporary).
    void Take(OpenedPresentation opened, const std::string& path);

private:
    PresentationValues settings_;
    int32_t canvasColor_;
    std::vector<std::string> fonts_;
    int16_t directionCount_ = 0;
    platform::gui::Picture source_;
    std::string name_;
    bool hasContents_ = false;
    bool asArtWork_ = false;
    bool dirty_ = false;
};

} // namespace artwork
