/*
 * Keeps a presentation's settings, source and choices, and makes the jobs that save and open it.
 * Store and Read run nothing themselves: each returns a function holding copies of the state,
 * which can run on a worker while the model changes. Their results come back by separate calls,
 * Saved after the store is written and Take after a file is read. SetUp must come before fonts or
 * directions can be chosen, since both are checked against lists it fills.
 */
#include "artwork/presentation/model/PresentationModel.h"

#include "artwork/presentation/model/PresentationFonts.h"
#include "core/model/clsColorLookup.h"
#include "core/services/modImgUtils.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"

#include <algorithm>
#include <utility>

namespace artwork {

namespace {

// Lies below the first code, 0, so it matches none of the directions.
constexpr int16_t NoDirection = -1;

// The source a read document stores, decoded as a step of its job (its
// image text taken over): the empty picture for none, nothing when its
// image text makes no picture.
std::optional<platform::gui::Picture> storedSource(modMain::JobSteps& steps, std::optional<std::string> image) {
    if (!image)
        return std::nullopt;
    if (image->empty())
        return platform::gui::Picture(); // saved without a source
    try {
        platform::gui::Picture picture = modImgUtils::BytesToPicture(steps, std::move(*image));
        // An empty result counts as a failure here, as the empty picture already means a document
        // saved without a source.
        if (picture.isEmpty())
            return std::nullopt;
        return picture;
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

} // namespace

PresentationModel::PresentationModel() : canvasColor_(platform::gui::SystemColorButtonFace) {
    settings_.shadowDirection = NoDirection;
    // The struct's own default for these colours is 0, black, so all four are set through their
    // member pointers.
    for (int32_t PresentationValues::*color : {&PresentationValues::captionColor, &PresentationValues::borderColor,
                                               &PresentationValues::frameColor, &PresentationValues::shadowColor})
        settings_.*color = platform::gui::SystemColorButtonFace;
}

void PresentationModel::SetUp(const std::vector<std::string>& screenFonts) {
    clsColorLookup& colors = modMain::SharedColorLookup();
    settings_.borderColor = colors.NameToRGB("LightGrey");
    settings_.frameColor = colors.NameToRGB("LightSteelBlue");
    settings_.captionColor = 0;
    settings_.shadowColor = colors.NameToRGB("DimGray");
    canvasColor_ = platform::gui::colorValue(255, 255, 255);
    // The fonts are sorted before PreferredFont runs, because its last resort is the first entry
    // of the list.
    fonts_ = SortedFonts(screenFonts);
    settings_.fontName = PreferredFont(fonts_);
    directionCount_ = static_cast<int16_t>(ShadowDirectionNames.size());
    settings_.shadowDirection = SouthEast;
}

// Stores any text unchecked; setFontName is the way that holds a font to the list.
void PresentationModel::setText(std::string PresentationValues::*setting, std::string value) {
    settings_.*setting = std::move(value);
}

void PresentationModel::setColor(int32_t PresentationValues::*setting, int32_t value) { settings_.*setting = value; }

// Finds the range by comparing member pointers. Bold, italic and shadow reach the last return and
// take 0 to 2; a new number setting without a case of its own would be held to that range too.
bool PresentationModel::setNumber(int16_t PresentationValues::*setting, int16_t value) {
    const auto rangeOf = [this](int16_t PresentationValues::*member) {
        if (member == &PresentationValues::fontSize)
            return FontSizeRange;
        if (member == &PresentationValues::width || member == &PresentationValues::height)
            return BoxSizeRange;
        if (member == &PresentationValues::borderSize)
            return BorderSizeRange;
        if (member == &PresentationValues::frameSize)
            return FrameSizeRange;
        if (member == &PresentationValues::shadowOffset)
            return ShadowOffsetRange;
        // With 8 directions the range is 0 to 7; before SetUp it is 0 to -1, which holds no value,
        // so every direction is refused.
        if (member == &PresentationValues::shadowDirection)
            return ValueRange{0, static_cast<int16_t>(directionCount_ - 1)};
        return CheckStateRange;
    };
    if (!rangeOf(setting).holds(value))
        return false;
    settings_.*setting = value;
    return true;
}

bool PresentationModel::setFontName(const std::string& name) {
    if (std::find(fonts_.begin(), fonts_.end(), name) == fonts_.end())
        return false;
    settings_.fontName = name;
    return true;
}

// Does not touch the dirty flag; that is left to MarkFramed.
void PresentationModel::setSource(const platform::gui::Picture& picture) {
    source_ = picture;
    if (!picture.isEmpty())
        hasContents_ = true;
}

PresentationModel::StoreWork PresentationModel::Store(core::Date saved) const {
    // Captures copies and not this, so later changes to the model do not reach the job.
    return [settings = settings_, source = source_, saved](modMain::JobSteps& steps) -> std::optional<clsMemMan> {
        // The captured settings are const inside the lambda, so a copy receives the image text and
        // is then moved into the store.
        PresentationValues values = settings;
        try {
            if (!source.isEmpty())
                values.sourceImage = modImgUtils::PictureFileOf(steps, source);
        } catch (const RunTimeError&) {
            return std::nullopt;
        }
        return PresentationStore(std::move(values), saved);
    };
}

void PresentationModel::Saved(const std::string& path) {
    name_ = path;
    dirty_ = false;
}

PresentationModel::ReadWork PresentationModel::Read(const std::string& path) const {
    return [path, settings = settings_, fonts = fonts_, directionCount = directionCount_](
               modMain::JobSteps& steps) -> platform::Outcome<OpenedPresentation> {
        std::string refusal;
        std::optional<PresentationRead> read = ReadPresentationFile(path, refusal, [&steps] { steps.Check(); });
        if (!read)
            return platform::Outcome<OpenedPresentation>::Refused(std::move(refusal));
        steps.Next();
        // Takes the image text out and leaves nothing in its place, so over below does not copy
        // it.
        std::optional<platform::gui::Picture> source =
            storedSource(steps, std::exchange(read->sourceImage, std::nullopt));
        if (!source)
            return platform::Outcome<OpenedPresentation>::Refused("The stored picture cannot be read.");
        OpenedPresentation opened{std::move(*source), read->over(settings)};
        opened.settings.sourceImage.clear();
        // A font the list lacks and a direction it cannot choose keep their choice.
        if (std::find(fonts.begin(), fonts.end(), opened.settings.fontName) == fonts.end())
            opened.settings.fontName = settings.fontName;
        // The file's direction is already within 0 to 7, so this matters when fewer can be chosen:
        // before SetUp the count is 0, and a stored 5 gives way to the -1 held then.
        if (opened.settings.shadowDirection >= directionCount)
            opened.settings.shadowDirection = settings.shadowDirection;
        return platform::Outcome<OpenedPresentation>::Done(std::move(opened));
    };
}

void PresentationModel::Take(OpenedPresentation opened, const std::string& path) {
    // Replaces all settings at once, since Read has already merged the file's values with the ones
    // it captured. Changes made to the settings after that capture are overwritten.
    settings_ = std::move(opened.settings);
    if (opened.source.isEmpty())
        source_ = platform::gui::Picture();
    else
        setSource(opened.source);
    // Comes last, so the presentation ends up clean and under the new path.
    Saved(path);
}

} // namespace artwork
