#pragma once
// The workspace: every value that more than one window, the kinetics engine or
// the chart uses. One object for the whole run, passed by reference.
//
// Conventions:
// - Integer -> int16_t, Long -> int32_t, Byte -> uint8_t, Single -> float,
//   Double -> double, String -> std::string.
// - Flags hold -1 (true) and 0 (false), Boolean arrays too (kTrue/kFalse).
// - Every array is indexed from 0, so the 1-based indexes of species slots
//   (1..5 = A, B, C, P, Q; model 10: E, S, ES, P, Q), reactions and rate
//   constants (1..3) are used directly; element 0 of such arrays stays unused.
// - Fixed arrays are std::array with their upper bound + 1 elements; dynamic
//   arrays are std::vector (size = upper bound + 1) or Array2D.
// - Colours are RGB values with red in the lowest byte (see rgb()).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shared/array2d.h"
#include "shared/numerics.h"

namespace vel {

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;
inline constexpr int16_t toFlag(bool b) { return b ? kTrue : kFalse; }

/** Colour value with red in the lowest byte, green next, blue highest. */
inline constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

/** Concentrations or rates of the species slots 1..5 (element 0 unused). */
using SpeciesArray = std::array<double, 6>;
/** Rate constants k1..k3 (element 0 unused). */
using RateConstArray = std::array<double, 4>;

/** Re-dimensions a dynamic array to 0..ubound, every element reset. */
template <class T>
void redim(std::vector<T>& v, int ubound) { v.assign(static_cast<std::size_t>(ubound + 1), T{}); }
/** Re-dimensions a dynamic array to 0..ubound, keeping the elements that remain. */
template <class T>
void redimPreserve(std::vector<T>& v, int ubound) { v.resize(static_cast<std::size_t>(ubound + 1)); }
/** Upper bound of a dynamic array; -1 when it has no elements. */
template <class T>
int ubound(const std::vector<T>& v) { return static_cast<int>(v.size()) - 1; }

// ---------------------------------------------------------------- records

/** One measured point (element of ExpData). */
struct MessPunkt {
    double t = 0;                  // time; in r(P)-c(S) enzyme data the rate r(P)
    std::array<double, 6> c{};     // c(1..5) of the species slots
    double T = 0;                  // temperature in K, 0 = none
    double k = 0;                  // rate constant of the point (k-T data)
    float lambda = 0;              // conductivity or similar, proportional to c
    float res3 = 0;                // reserve values, kept in the data file
    float res4 = 0;
    int16_t exclude = 0;           // 0 active, -1 excluded from drawing and fitting
};

/** One chart point. In a point buffer element 0 holds the count n in x and
 *  the points are elements 1..n. */
struct PunktXY {
    float x = 0;
    float y = 0;
    float inaktiv = 0;             // -1 marks an inactive point of the x-y editor
};

/** Chart hand-off record (the variable Graf). */
struct GrafDaten {
    int16_t Herkunft = 0;          // origin of external points: 2 x-y editor, 1 data editor
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    float xmaxManu = 0, xminManu = 0, ymaxManu = 0, yminManu = 0;  // last range typed in the design dialog
    std::string Titel, xTitel, yTitel;
    int16_t PosB = 0;              // flag: chart window uses place set B
};

/** Remembered axis ranges, one pair of cells per plotted quantity (the
 *  variable Bereiche). */
struct AchsenBereiche {
    float ZeitMin = 0, ZeitMax = 0;    // t
    float KonzMin = 0, KonzMax = 0;    // c
    float RateMin = 0, RateMax = 0;    // r
    float TempMin = 0, TempMax = 0;    // T
    float kMin = 0, kMax = 0;          // k
    float InvTMin = 0, InvTMax = 0;    // 1/T
    float LnkMin = 0, LnkMax = 0;      // ln k
    float LnkTMin = 0, LnkTMax = 0;    // ln(k/T)
    float LncAMin = 0, LncAMax = 0;    // ln c(A)
    float InvcMin = 0, InvcMax = 0;    // 1/c
    float WilkMin = 0, WilkMax = 0;    // t/[(c(A,0) - c(A))/c(A,0)]
    float LnABMax = 0, LnABMin = 0;    // ln(c(A)/c(B)), upper end first
    float Lam1Min = 0, Lam1Max = 0;    // lambda ordinate, first order
    float Lam2Min = 0, Lam2Max = 0;    // lambda ordinate, second order
    float MMyMin = 0, MMyMax = 0, MMxMin = 0, MMxMax = 0;  // Michaelis-Menten diagram
    float InvrMin = 0, InvrMax = 0;    // 1/r
    float cSrMin = 0, cSrMax = 0;      // c(S)/r
    float rcSMin = 0, rcSMax = 0;      // r/c(S)
};
static_assert(sizeof(AchsenBereiche) == 38 * sizeof(float));

/** The time-unit names by ZeitIndex 0..4. */
inline constexpr std::array<const char*, 5> kZeitEinheiten{"s", "min", "h", "d", "a"};

// ---------------------------------------------------------------- workspace

/** Values of ZWerte for one curve: (i, 0) the Z value of point i, (0, 1) the
 *  kind of Z. */
using ZWertKurve = std::array<std::array<float, 2>, 8001>;

/** ZWerte: the Z values of curves 0..24, 1.6 MB that most runs never touch.
 *  The table is allocated at the first access that may write; before that
 *  every value reads as 0, as in a freshly dimensioned table. */
class ZWertTabelle {
public:
    static constexpr std::size_t kCurves = 25;
    std::size_t size() const { return kCurves; }
    ZWertKurve& operator[](std::size_t curve) { return at(curve); }
    ZWertKurve& at(std::size_t curve) {
        if (curves_.empty()) curves_.resize(kCurves);
        return curves_.at(curve);
    }
    const ZWertKurve& at(std::size_t curve) const {
        static const ZWertKurve zero{};
        if (curve >= kCurves) throw std::out_of_range("ZWerte");
        return curves_.empty() ? zero : curves_[curve];
    }

private:
    std::vector<ZWertKurve> curves_;
};

struct Workspace {
    /** Start values of the main window's start-up: the scalars below start at
     *  their initialisers; the constructor dimensions the arrays and fills
     *  ZeitFaktor and ModelText. What depends on the machine (program folder,
     *  screen size, decimal comma, protocol file name, command line) is set by
     *  the GUI start-up through setProgramFolder(), setScreenPlaces() and the
     *  plain fields DezimalKomma, ProtFileName and ProjFile. */
    Workspace();

    /** Records the program folder and points the five dialog folders, the
     *  session file and the help file at it. */
    void setProgramFolder(const std::string& folder);
    /** As above, but the session file (and the protocol) live in `filesFolder`
     *  and the dialog folders start in `dialogFolder`: the program folder may
     *  not be writable. */
    void setProgramFolder(const std::string& folder, const std::string& filesFolder,
                          const std::string& dialogFolder);
    /** Start places that depend on the screen size (twips), in whole twips
     *  limited to the Integer range. */
    void setScreenPlaces(double screenWidthTwips, double screenHeightTwips);

    // ---- kinetic model
    int16_t ModelNr = 2;                        // 1..20; 500 while the blood-alcohol window is open
    int16_t DiagrammTyp = 0;
    std::array<std::string, 21> ModelText;      // schemes of models 1..20
    std::array<std::array<float, 4>, 6> StoichMatrix{};  // [species 1..5][reaction 1..3]
    RateConstArray kConst{0, 0.15, 0, 0};       // k1..k3; in order fitting k2 carries the order
    SpeciesArray c0{};                          // initial or inlet concentrations
    SpeciesArray cEnd{};                        // end or outlet concentrations; work vector of the time course
    std::array<double, 4> ksi{};                // extents of reaction 1..2; element 3 never written
    Array2D<double> cKaskade;                   // (row 1..N+1, species): row 1 feed, row n+1 outlet of stage n
    float nOrdnung = 1.5f;                      // reaction order of model 20
    double tMax = 0;                            // end time of the concentration-time simulation
    double UA = 0;                              // conversion U(A)
    double tReaktor = 0;                        // reaction time, or mean residence time (total of the cascade)
    double vRohr = 0;                           // flow velocity of the tube reactor, m per time unit
    double VStrom = 0;                          // volumetric flow V*, m^3 per time unit
    int16_t ContiModus = 3;                     // 0 U,V  1 U,V*  2 V,V*  3 tau,V  4 tau,V*
    int16_t NKaskade = 0;                       // cascade stages
    int16_t NVerweil = 1;                       // tanks of the residence-time calculation
    int16_t RuehrerAnimation = 0;
    int16_t Umkehrbar = 0;                      // model flags, set with the model
    int16_t GleichgewichtsModell = 0;
    int16_t EineReaktion = 0;
    int16_t NumModell = 0;
    std::string SpeziesMaske;                   // "0"/"1" per species A..Q
    std::string ParMaske;                       // "0"/"1" per rate constant k1..k3
    int16_t MMDiagramm = 0;                     // model 10 as Michaelis-Menten diagram
    int16_t MMNormiert = kTrue;                 // abscissa c(S)/KM
    float cSMax = 0.15f;                        // largest c(S) of the Michaelis-Menten diagram
    int16_t EnzymRS = kTrue;                    // model-10 data are r(P)-c(S) pairs
    float tHalbA = 0, tHalbB = 0;               // half-value crossings of the last numerical curve

    // ---- time unit
    std::string ZeitEinheit = "s";
    int16_t ZeitIndex = 0;                      // 0 s, 1 min, 2 h, 3 d, 4 a
    int16_t ZeitIndexAlt = 1;
    std::array<std::array<double, 5>, 5> ZeitFaktor{};  // [i][j] = seconds of unit i / seconds of unit j

    // ---- computed curves (points 0..AnzIntervalle) and spline tables
    int16_t AnzIntervalle = 0;
    std::vector<double> tSim;
    std::vector<double> cSimA, cSimB, cSimC, cSimP, cSimQ;
    std::vector<float> rSimA, rSimB, rSimC, rSimP, rSimQ;  // rSimP: r/rmax in the Michaelis-Menten diagram
    std::vector<double> SplineX;                // element 0 = number of points
    Array2D<double> SplineY;                    // (species, point)
    Array2D<double> AkimaKoeff1, AkimaKoeff2, AkimaKoeff3, AkimaKoeff4;  // (species, segment)
    float SplineGlaettung = 0;                  // slider value / 200; 0 = no smoothing
    uint8_t SplineSpezies = 0;                  // species of spline kind 100

    // ---- measured data and their statistics
    std::vector<MessPunkt> ExpData;             // points 1..AnzMesspunkte
    int16_t AnzMesspunkte = 0;
    int16_t ExpGeaendert = 0;
    int16_t DatAnfuegen = 0;                    // next data-file load appends
    double LambdaInf = 0;
    double Lambda0 = 0;
    std::array<int16_t, 6> ExpSpezies{};        // Boolean: slot has a value > 0 somewhere
    std::array<float, 6> c0Exp{};
    float tMaxExp = 0;
    double tMaxExpD = 0;
    float cA0Exp = 0;
    float cB0Exp = 0;
    int16_t AnzkT = 0;
    int16_t AnzrS = 0;
    int16_t Anzct = 0;
    int16_t AnzAus = 0;
    double SummeLambda = 0;
    int16_t NichtIsotherm = 0;
    int16_t AnzTemp = 0;
    std::vector<float> TempListe;               // elements 1..AnzTemp, ascending
    int16_t HatLambda = 0;

    // ---- evaluation
    uint8_t AuswModus = 0;                      // 0 none, 1 k fit, 2 order fit, 6/7 non-isothermal fits
    uint8_t kTGesetz = 1;                       // 1 Arrhenius, 2 Eyring
    int16_t GleicheC0 = 0;
    int16_t LambdaAuswertung = 0;
    double ArrhA = 100;
    double EA = 100;                            // J/mol
    double hAkt = 0;                            // J/mol
    double sAkt = 0;                            // J/(mol K)
    int16_t kTDiagramm = 0;
    int16_t EnzymDiagramm = 0;
    int16_t FitAutomatik = 0;                   // 0 manual, 1 automatic
    std::vector<double> RegKoeff;               // 1..5: basis values 1, x, x^2, ... of one abscissa
    std::vector<float> RegX, RegY, RegW;        // points of a linearised plot; weight 1 or 0

    // ---- chart hand-off
    GrafDaten Graf;
    AchsenBereiche Bereiche;
    std::array<std::string, 4> GrafTitel;       // 1 title, 2 x caption, 3 y caption
    int16_t KurvenZuZeichnen = 0;
    int16_t MitExpPunkten = 0;
    int16_t KurvenZufuegen = 0;
    int16_t RateModus = 0;
    int16_t RohrAktiv = 0;
    int16_t RKcontiAktiv = 0;
    int16_t KaskadeAktiv = 0;
    int16_t KaskadeTauAchse = 0;
    int16_t SpecialScaling = 0;
    int16_t SpecialScalingNr = 0;
    std::vector<PunktXY> KurvenPunkte;          // element 0 x = count
    std::vector<PunktXY> ExternPunkte;          // element 0 x = count
    std::vector<float> TracerAusgang;           // element 0 = number of steps
    int16_t AnzXYPunkte = 0;
    int16_t AnzExternSaetze = 0;                // point sets handed over by the x-y editor this run

    // ---- chart state and appearance (the chart window and the design
    // dialog find each other through the window registry, not through here)
    int16_t AnzKurven = 0;
    int16_t AktKurve = 0;
    int16_t AktPunktsatz = 0;
    std::array<int16_t, 25> KurveFrei{};        // Boolean, slots 1..24
    std::array<int16_t, 13> PunktsatzFrei{};    // Boolean, slots 1..12
    std::array<int32_t, 25> KurvenFarbe{};
    std::array<int32_t, 13> PunktFarbe{};
    std::array<std::string, 25> KurvenText1, KurvenText2;
    ZWertTabelle ZWerte;                        // curves 0..24, allocated when first written
    int32_t AktFarbe = rgb(0, 0, 255);
    int16_t StandardFarben = kTrue;
    uint8_t LegendeSichtbar = 0;
    int32_t LegendeFarbe = 0, LegendeTextFarbe = 0;
    int32_t FarbeAussenrand = 0, FarbeAussenrandVG = 0;
    int32_t FarbeInnenrand = 0;
    int32_t FarbeZeichenflaeche = 0;
    int32_t FarbeGitter = 0;
    int32_t FarbeAchsen = 0;
    int32_t FarbeKopfText = 0;
    int32_t FarbeKopf = rgb(255, 255, 255);
    uint8_t GitterStil = 0;
    uint8_t GitterArt = 0;                      // grid kind chosen last, 0..3
    uint8_t AktText = 0;                        // text the text page edits: 1 header, 2 footer, 3 x title, 4 y title
    int16_t BildFormat = 0;

    // ---- files, folders and protocol
    std::string ProgramFolder;                  // the program's own folder (GUI start-up, setProgramFolder())
    std::string FilesFolder;                    // session and protocol files (setProgramFolder())
    std::string DatDir, ProjDir, OC2Dir, XYDir, TabDir;  // program folder at start
    std::string DatFile;                        // empty = unnamed
    std::string DatTitel;
    std::string DatKommentar;
    std::string ProjFile;                       // the command line without quotes (GUI start-up)
    std::string ProjTitel;
    std::string ProjKommentar;
    std::string LastSessionFile;                // set by setProgramFolder()
    std::string HelpFile;                       // set by setProgramFolder()
    int16_t LastSessionGeladen = 0;
    std::string XYFile;
    std::string TabFileTitel;
    std::string CrLf = "\r\n";
    int16_t DezimalKomma = 0;                   // detected by the GUI start-up
    std::string ListSep = ";";                  // ";", "," or tab
    std::string ProtFileName;                   // the automatic protocol name (GUI start-up)
    int16_t ProtOffen = 0;
    int16_t AnzProtZeilen = 0;
    Array2D<float> ProtTab;                     // (column 0..21, row 1..AnzProtZeilen)
    Array2D<float> ErgZeilen;                   // (column 0..21, row 0..r)
    std::vector<std::string> ProtMasken;        // species mask of each recorded row 1..AnzProtZeilen
    int16_t ProtOwnerKind = 0;                  // kind (2..5) of the reactor window whose rows are recorded

    // ---- teaching simulations
    uint8_t MCModus = 0;                        // 1 A => P, 2 A <=> P
    int32_t MCFarbeA = rgb(255, 0, 0);
    int32_t MCFarbeP = rgb(0, 0, 255);
    int16_t BAKMann = 0;
    int16_t BAKNurAufbau = 0;
    int16_t BAKEinheit = 0;
    int16_t BAKOhneAbbau = 0;
    std::array<float, 1000> BAKKurve{};         // per minute
    std::array<float, 9> BAKdtMin{};            // drinks 1..8
    std::array<float, 9> BAKVolProzent{};
    std::array<float, 9> BAKVolumen{};
    std::array<float, 9> BAKAlkMasse{};
    std::array<float, 9> BAKkRes{};
    std::array<int16_t, 9> BAKStart{0, 0, -1, -1, -1, -1, -1, -1, -1};  // negative = no drink
    float BAKKoerpermasse = 0;
    float BAKr = 0;
    float BAKkResStd = 0;
    int16_t BAKRD = 0;
    float BAKbeta60 = 0;
    int16_t BAKxMax = 0;
    int16_t BAKInit = kTrue;

    // ---- values of one window each, kept here so they outlive the window
    int16_t BatchInpSelect = 0;                 // batch: 0 time given, 1 conversion given
    int16_t RohrInpSelect = 0;                  // tube: 0 time, 1 length, 2 conversion given
    double lRohr = 0;                           // tube length in m
    int16_t NTracer = 0;                        // tanks of the tracer animation 1..6
    std::array<double, 4> FitPar{};             // parameters 1..3 of the fitting window
    double EyringFaktor = 0;                    // k(T) = EyringFaktor * T * exp(-h/(R T))
    float MCVerzoegerung = 0;                   // Monte Carlo pause per step in s
    int16_t MCPunktgroesse = 0;                 // Monte Carlo symbol size (0 = window default)
    int16_t MCPunkteGefuellt = 0;               // flag: filled dots
    int16_t BAKModell = 0;                      // blood-alcohol model; 0 = CalcBAKCurve

    // ---- window places (twips, for the run only)
    int16_t VelModelTop = 0, VelModelLeft = 0;  // Left set by setScreenPlaces()
    int16_t MonteCarloTop = 0, MonteCarloLeft = 0;
    int16_t ArrheniusRechnerTop = 500, ArrheniusRechnerLeft = 2500;
    int16_t BlutalkoholTop = 0, BlutalkoholLeft = 1500;
    int16_t CalcTangenteTop = 900, CalcTangenteLeft = 50;
    int16_t CommentInputTop = 0, CommentInputLeft = 0;
    int16_t DateditTop = 0, DateditLeft = 0;
    int16_t KaskadeTop = 0, KaskadeLeft = 0;
    int16_t VCmnDlgTop = 216, VCmnDlgLeft = 20;
    int16_t VFittingTop = 0, VFittingLeft = 80;
    int16_t XYEditTop = 0, XYEditLeft = 0;
    int16_t PrepareTimeDiagramTop = 0, PrepareTimeDiagramLeft = 60;
    int16_t BatchTop = 0, BatchLeft = 50;
    int16_t RKcontiTop = 0, RKcontiLeft = 50;
    int16_t RohrreaktorTop = 0, RohrreaktorLeft = 50;
    int16_t SimTabelleTop = 120, SimTabelleLeft = 400;
    int16_t VerweilCalcTop = 3000, VerweilCalcLeft = 120;
    int16_t VerweilzeitTop = 0, VerweilzeitLeft = 0;
    // chart window: set A (width and height set by setScreenPlaces()) and set B
    int16_t GraphTopA = 500, GraphLeftA = 5900, GraphWidthA = 0, GraphHeightA = 0;
    int16_t GraphTopB = 800, GraphLeftB = 14000, GraphWidthB = 9000, GraphHeightB = 6300;
};

/** A twips value rounded to a whole number (halves to even) and limited to
 *  the Integer range. */
int16_t toIntegerTwips(double twips);

} // namespace vel
