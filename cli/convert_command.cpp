/*
 * Turns one picture into a 1-bit BMP through the Pixmelt library, and registers the convert and
 * density subcommands. RunConvert binds Pixmelt, refuses an input too large for a logo, and with
 * --fit-width looks up the paper's printable dots. It then picks the file to hand over (the BMP
 * itself or a copy in the picture cache) and converts it with the method and tone from the options
 * or the working configuration. After a successful bind, every return path unbinds Pixmelt.
 * Converted copies a result that landed elsewhere to -o or to NAMETemp.bmp beside the input, and
 * prints the final path.
 */
#include <cstdio>
#include <filesystem>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "logos/bitmap_reader.h"
#include "logos/picture_import.h"
#include "transfer/conversion_choice.h"
#include "transfer/paper_width.h"
#include "workflows/config_file.h"
#include "workflows/pick.h"
#include "workflows/printer_profiles.h"

namespace stampa::cli {
namespace {

// A throwaway entry is built only so that the same test that picks BMPs among logo entries decides
// here too.
bool IsBmp(const std::string& path) {
    LogoEntry e;
    e.path = path;
    return PickedAsBmp(e);
}

// The input stripped of its extension, followed by "Temp.bmp", as Pixmelt
// names what it writes beside a BMP.
std::string BesideInput(const std::string& input) {
    // For example, shop.bmp in a folder gives shopTemp.bmp in that folder. stem drops only the
    // last extension, so a.b.png gives a.bTemp.bmp.
    std::filesystem::path p = Utf8Path(input);
    p.replace_filename(Utf8Path(Utf8Of(p.stem()) + "Temp.bmp"));
    return Utf8Of(p);
}

// The file Pixmelt converts: a BMP itself when its result is to lie beside
// it (as it always did); else the picture brought into the working folder's
// picture cache (PNG, JPEG, GIF, other BMPs) or copied there, so nothing but
// the asked-for file is written among the operator's pictures.
std::optional<std::string> FileToConvert(const ConvertOptions& o) {
    // A header is read only for a file taken as a BMP. Only 24-bit and 1-bit BMPs go to Pixmelt as
    // they are, and the input itself is handed over only when no -o was given.
    const auto header = IsBmp(o.input) ? ReadBitmapHeader(o.input) : std::nullopt;
    const bool forPixmelt = header && (header->bitCount == 24 || header->bitCount == 1);
    if (forPixmelt && o.output.empty())
        return o.input;
    std::error_code error;
    // The cache lies under the current directory. If current_path fails it returns an empty path,
    // and the code goes on with that path.
    const std::string cache = PictureCacheFolder(Utf8Of(std::filesystem::current_path(error)));
    // A Pixmelt-ready BMP is only copied; any other picture goes through ImportPicture into the
    // cache.
    const ImportOutcome brought =
        forPixmelt ? CopyIntoCache(o.input, cache) : ImportPicture(o.input, cache);
    // On failure only the file name is reported; RunConvert then unbinds Pixmelt and returns
    // kRefused.
    if (!brought.Ok()) {
        std::fprintf(stderr, "%s\n",
                     FormatText(msg::kPictureCannotOpen, Utf8FileName(o.input).c_str()).c_str());
        return std::nullopt;
    }
    return brought.path;
}

// How the input is converted: the options given, else the model's Method= and
// Density= (or [Common]'s Method=), else Auto for a picture that is no BMP.
Conversion ConversionOf(const ConvertOptions& o) {
    // This LogoStore, built just for this call, carries the model's settings and the command's
    // values. ConversionFor, not this function, decides which of them wins.
    LogoStore store;
    const ModelConversion model =
        ReadWorkingConfiguration({}).ConversionOf(ModelOrDefault(o.model));
    store.MethodSetting = model.method.value_or(kNoMethodSetting);
    store.Tone = model.tone;
    store.CommandMethod = o.method;
    store.CommandTone = o.tone;
    LogoEntry input;
    input.path = o.input;
    return ConversionFor(store, input, std::nullopt, o.contrast, o.brightness);
}

// copied is false only when Pixmelt's output is the input itself and no -o was given; then the
// input's path is printed untouched.
int Converted(const ConvertOptions& o, const PixmeltConversion& conversion) {
    std::string result = conversion.outputPath;
    const bool copied = result != o.input || !o.output.empty();
    if (copied &&
        (conversion.result == kPixmeltWritten || conversion.result == kPixmeltAlreadyMono)) {
        // A BMP converted beside itself, such as shop.bmp written as shopTemp.bmp, already equals
        // the target, so nothing is copied. A PNG converted in the cache is copied out beside the
        // original.
        const std::string target = o.output.empty() ? BesideInput(o.input) : o.output;
        if (target != result) {
            std::error_code error;
            // An existing target is replaced. On failure the intermediate result stays where
            // Pixmelt wrote it.
            std::filesystem::copy_file(Utf8Path(result), Utf8Path(target),
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                std::fprintf(stderr, "%s\n",
                             FormatText(msg::kCliCannotConvert, o.input.c_str()).c_str());
                return kRefused;
            }
            result = target;
        }
    }
    // Only the final path goes to stdout, so a script can read it.
    std::printf("%s\n", result.c_str());
    return kDone;
}

}  // namespace

int RunConvert(const ConvertOptions& o) {
    if (!BindPixmelt()) {
        std::fprintf(stderr, "%s\n", Localize(msg::kLibrariesNotLoaded));
        return kRefused;
    }
    // The size is checked on the original input before anything is copied or converted; a
    // non-empty text is the reason for refusing.
    if (const std::string tooLarge = TooLargeForALogo(o.input); !tooLarge.empty()) {
        UnbindPixmelt();
        std::fprintf(stderr, "%s\n", tooLarge.c_str());
        return kRefused;
    }
    // dots stays 0 unless --fit-width is given. With it, a model or profile whose paper width is
    // unknown refuses instead of converting unscaled.
    int dots = 0;
    if (o.fitWidth) {
        const ModelPaper paper = PaperOfModel(ProgramProfiles(), ReadWorkingConfiguration({}),
                                              ModelOrDefault(o.model), o.profile);
        if (!paper.dots) {
            UnbindPixmelt();
            std::fprintf(stderr, "stampa-cli: %s\n", msg::kCliNoPaperWidth);
            return kRefused;
        }
        dots = *paper.dots;
    }
    const auto file = FileToConvert(o);
    if (!file) {
        UnbindPixmelt();
        return kRefused;
    }
    // Pixmelt is unbound right after the conversion, before Converted does any copying.
    const PixmeltConversion conversion = FitAndConvert(*file, dots, ConversionOf(o));
    UnbindPixmelt();
    // Only Written and AlreadyMono count as success. NotAcceptable gets its own message; any other
    // result gets the generic failure naming the input.
    switch (conversion.result) {
        case kPixmeltWritten:
        case kPixmeltAlreadyMono:
            return Converted(o, conversion);
        case kPixmeltNotAcceptable:
            std::fprintf(stderr, "%s\n", Localize(msg::kNotABitmapForUs));
            return kRefused;
        default:
            std::fprintf(stderr, "%s\n",
                         FormatText(msg::kCliCannotConvert, o.input.c_str()).c_str());
            return kRefused;
    }
}

namespace {

class ConvertCommand final : public Command {
  public:
    explicit ConvertCommand(CLI::App& app)
        : Command(app.add_subcommand(
              "convert",
              "Convert a picture (BMP, PNG, JPEG, GIF) to a 1-bit BMP beside it, named "
              "NAMETemp.bmp, or to -o FILE (prints its path)")) {
        CLI::App* c = App();
        c->add_option("input", o_.input, "The picture file")->required();
        c->add_option("-o,--output", o_.output, "Write the 1-bit BMP here")->option_text("FILE");
        AddConversionOptions(c, conversion_);
        c->add_option("--contrast", o_.contrast, "From -100 to 100")
            ->check(CLI::Range(-100, 100))
            ->option_text("N");
        c->add_option("--brightness", o_.brightness, "From -100 to 100")
            ->check(CLI::Range(-100, 100))
            ->option_text("N");
        c->add_flag("--fit-width", o_.fitWidth,
                    "Scale a logo wider than the paper down to its printable dots first");
        c->add_option("--model", o_.model,
                      "Printer model whose paper (default: Stampa.ini's, or RP-820)");
        c->add_option("--profile", o_.profile,
                      "Printer profile (see `profiles`) instead of the model's");
    }
    // The raw --model and --profile, empty where not given.
    std::pair<std::string, std::string> ModelAndProfile() const override {
        return {o_.model, o_.profile};
    }
    // AddConversionOptions parses into conversion_, so its values are copied into o_ here, after
    // parsing, and not in the constructor.
    int Run(const SharedOptions&) override {
        o_.method = conversion_.method;
        o_.tone = conversion_.tone;
        return RunConvert(o_);
    }

  private:
    ConvertOptions o_;
    ConversionOptions conversion_;
};

class DensityCommand final : public Command {
  public:
    explicit DensityCommand(CLI::App& app)
        : Command(app.add_subcommand(
              "density",
              "Show a model's density (the tone of its conversions), or keep a new one")) {
        App()->add_option("--model", model_, "Printer model (default: Stampa.ini's, or RP-820)");
        // tone_ stays text, validated by ToneCheck; an empty tone_ means only show the density.
        App()
            ->add_option("tone", tone_,
                         "Keep this tone (0.6 to 1.4, as `print --calibration` numbers it) as the "
                         "model's Density= in Stampa.ini")
            ->check(ToneCheck());
    }
    // density takes no --profile, so the second value is always empty.
    std::pair<std::string, std::string> ModelAndProfile() const override { return {model_, {}}; }
    int Run(const SharedOptions&) override { return RunDensity(model_, tone_); }

  private:
    std::string model_;
    std::string tone_;
};

}  // namespace

// The constructor registers the subcommand on app; the list owns the command object.
void DeclareConvertCommand(CLI::App& app, CommandList& commands) {
    commands.push_back(std::make_unique<ConvertCommand>(app));
}

void DeclareDensityCommand(CLI::App& app, CommandList& commands) {
    commands.push_back(std::make_unique<DensityCommand>(app));
}

}  // namespace stampa::cli
