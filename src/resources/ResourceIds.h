#pragma once

// Numbers of the program's resources, commands and dialog controls. Menus,
// toolbars, accelerators and dialog templates in src/resources/data refer to
// the same numbers, so they are kept here once and nowhere else in code.
namespace ids {

// Commands: toolbar buttons, menu entries and accelerators.
namespace cmd {
// Service pages and application tools.
constexpr int Login = 32776;
constexpr int OpenAccount = 32777;
constexpr int CloseAccount = 32778;
constexpr int OpeningSteps = 32779;
constexpr int KeyGuide = 32780;
constexpr int SecuritySuite = 32781;
constexpr int RenewCertificate = 32782;
constexpr int CreditCard = 32783;
constexpr int HealthCheck = 105;
constexpr int NetworkSettings = 32784;
constexpr int About = 57664;
constexpr int Exit = 57665;

// Standard commands bound by the main frame's accelerators.
constexpr int New = 57600;
constexpr int Open = 57601;
constexpr int Save = 57603;
constexpr int Copy = 57634;
constexpr int Cut = 57635;
constexpr int Paste = 57637;
constexpr int Undo = 57643;
constexpr int NextPane = 57680;
constexpr int PreviousPane = 57681;

// Main frame.
constexpr int ToolbarCustomize = 126;
constexpr int WindowManager = 131;
constexpr int UserToolbarFirst = 59432;
constexpr int UserToolbarLast = 59441;

// Visual styles, one command each; 210 is the look every run starts with.
constexpr int LookClassic = 205;
constexpr int LookFlat = 206;
constexpr int LookNativeTheme = 207;
constexpr int LookSoftGradient = 208;
constexpr int LookWorkbench = 209;
constexpr int LookWorkbenchPlus = 210;
constexpr int LookRibbon1 = 211;
constexpr int LookRibbon2 = 212;
constexpr int LookRibbon3 = 213;
constexpr int LookRibbon4 = 214;
constexpr int LookRibbonBlue = 215;
constexpr int LookRibbonBlack = 216;
constexpr int LookRibbonSilver = 217;
constexpr int LookRibbonAqua = 218;
constexpr int LookModernDesktop = 219;
constexpr int LookFirst = LookClassic;
constexpr int LookLast = LookModernDesktop;
constexpr int LookDefault = LookWorkbenchPlus;

// Page context menu.
constexpr int Print = 32785;
constexpr int SelectAll = 32786;
constexpr int PageCopy = 32788;
constexpr int PagePaste = 32789;
constexpr int Forward = 32790;
constexpr int Back = 32791;
constexpr int Refresh = 32792;
constexpr int EncodingGb2312 = 32794;
constexpr int EncodingUtf8 = 32795;
constexpr int EncodingAuto = 32796;
constexpr int PageAbout = 32797;

// Zoom menu and the status-bar zoom button.
constexpr int ZoomIn = 32823;
constexpr int ZoomOut = 32824;
constexpr int Zoom150 = 32825;
constexpr int Zoom125 = 32826;
constexpr int Zoom100 = 32827;
constexpr int Zoom75 = 32828;
constexpr int Zoom50 = 32829;
constexpr int ZoomCustom = 32830;
// The button's face issues the 75% command; its arrow opens the zoom menu.
constexpr int ZoomButton = Zoom75;
} // namespace cmd

// Entries of the string table.
namespace str {
constexpr int OleInitFailed = 100;
constexpr int BranchMapLabel = 101;
constexpr int StockLabel = 102;
constexpr int FinanceNewsLabel = 103;
constexpr int WebsiteLabel = 104;
constexpr int SiteLinks = 107;       // scrambled site link table
constexpr int AboutCaption = 109;
constexpr int AboutVersion = 110;
constexpr int EmptyNotes = 111;      // document a new notes file starts from
constexpr int BlankPage = 112;
constexpr int ZoomDialogCaption = 113;
constexpr int ZoomDialogLabel = 114;
constexpr int ZoomDialogOk = 115;
constexpr int ZoomDialogCancel = 116;
constexpr int Whitelist = 117;       // scrambled navigation whitelist
constexpr int LoginTitle = 118;
constexpr int DetectorLabel = 119;
constexpr int CertificateToolLabel = 120;
constexpr int WeiboLabel = 121;
constexpr int ToolbarName = 124;
constexpr int Customize = 125;
constexpr int ProgressAntivirus = 126;
constexpr int ProgressStarting = 127;
constexpr int AppTitle = 128;
constexpr int DocumentType = 130;
constexpr int FirewallOn = 132;
constexpr int FirewallOff = 133;
constexpr int IntegrityOk = 134;
constexpr int IntegrityBroken = 135;
constexpr int PatchColumnTitle = 136;
constexpr int PatchColumnNumber = 137;
constexpr int PatchColumnDescription = 138;
constexpr int PatchColumnSize = 139;
constexpr int PatchColumnInstall = 140;
constexpr int NoAntivirus = 141;
constexpr int AntivirusFound = 142;
constexpr int BrowserDownloadUrl = 143;
constexpr int ProgramDownloadUrl = 144;
constexpr int AntivirusDownloadUrl = 145;
constexpr int PatchInstallLink = 146;
constexpr int FirewallToolMissing = 147;
constexpr int UpdateToolMissing = 148;
// The health check's own texts for what it could not find out, and advice.
constexpr int AntivirusToolMissing = 61040;
constexpr int PatchCheckFailed = 61041;        // %1: the reason
constexpr int PatchNoPackageManager = 61042;
constexpr int PatchNoPackageDatabase = 61043;
constexpr int PatchSearchFailed = 61044;       // %1: the exit code
constexpr int PatchSearchUnfinished = 61045;
constexpr int PatchBadOutput = 61046;
constexpr int FirewallUnknown = 61047;
constexpr int FirewallUnknownAdvice = 61048;
constexpr int IntegrityUnknown = 61049;
constexpr int IntegrityUnknownAdvice = 61050;
constexpr int AntivirusUnknown = 61051;
constexpr int AntivirusAdvice = 61052;
constexpr int BrowserUpdatePending = 61053;    // %1: the engine's package
constexpr int BrowserUndecided = 61054;        // %1: the reason
constexpr int BrowserNotPackaged = 61055;
constexpr int FirewallAdvice = 61056;
constexpr int IntegrityAdvice = 61057;
constexpr int PatchAdvice = 61058;
// The browser row names the engine each release of the distribution gives
// (the release table): this system's, and a later release's newer one.
constexpr int BrowserReleaseEngine = 61120;    // %1: the release, %2: its engine, %3: its Chromium
constexpr int BrowserNewerRelease = 61121;     // %1: the later release, %2: its engine, %3: its Chromium
// The browser row's version with its Chromium's year, and what the
// distribution says of the engine's security support (Debian's own lists).
constexpr int BrowserChromium = 61122;           // %1: the version, %2: the year
constexpr int BrowserChromiumYearUnknown = 61123; // %1: the version
constexpr int BrowserSupportLimited = 61124;
constexpr int BrowserSupportEnded = 61125;       // %1: the day
constexpr int BrowserSupportEndedUndated = 61126;
constexpr int BrowserSupportEnding = 61127;      // %1: the day
constexpr int BrowserSupportRegular = 61128;
constexpr int BrowserSupportNoData = 61129;
constexpr int BrowserSupportNotPackaged = 61130;
constexpr int BrowserBankContentOnlyTherefore = 61131;
constexpr int BrowserBankContentOnly = 61132;
constexpr int BrowserLimitedAdvice = 61133;      // %1: Debian's words (BrowserSupportWords) or empty
constexpr int BrowserEndedAdvice = 61134;        // %1: Debian's words (BrowserSupportWords) or empty
constexpr int BrowserSupportUnknownAdvice = 61135;
constexpr int BrowserSupportWords = 61136;       // %1: Debian's own words
// The health check's rows of the bank's keys and of the certificates added to
// this computer.
constexpr int ProgressKeysAndRoots = 61070;
constexpr int KeyPinsValid = 61071;             // %1: the earliest last day
constexpr int KeyPinsExpiring = 61072;          // %1: the earliest last day
constexpr int KeyPinsExpired = 61073;           // %1: the earliest last day
constexpr int KeyPinsNone = 61074;
constexpr int KeyPinsExpiringAdvice = 61075;    // %1: the last day, %2: the download page
constexpr int KeyPinsExpiredAdvice = 61076;     // %1: the last day, %2: the download page
constexpr int AddedRootsNone = 61077;
constexpr int AddedRootsFound = 61078;          // %1: how many, %2: the stores
constexpr int AddedRootsFoundUnreadable = 61079; // %1: how many, %2: the stores
constexpr int AddedRootsUnreadable = 61080;
constexpr int AddedRootsUserStore = 61081;
constexpr int AddedRootsMachineStore = 61082;
constexpr int AddedRootsUserListed = 61083;     // %1: the user's store, %2: names
constexpr int AddedRootsMachineListed = 61084;  // %1: files
constexpr int AddedRootsMore = 61085;           // %1: the names shown, %2: how many in all
constexpr int AddedRootsAdvice = 61086;
constexpr int AddedRootsNoCertutil = 61087;     // %1: the user's store
constexpr int AddedRootsCertutilFailed = 61088; // %1: the user's store
// The health check's row of the program's own package.
constexpr int ProgressProgramUpdate = 61100;
constexpr int ProgramCurrent = 61101;            // %1: the installed version
constexpr int ProgramUpdateWaiting = 61102;      // %1: the installed version, %2: the new one
constexpr int ProgramUpdateAdvice = 61103;       // %1: the installed version, %2: the new one
constexpr int ProgramNotPackaged = 61104;
constexpr int ProgramNotPackagedAdvice = 61105;  // %1: the download page
constexpr int ProgramUndecided = 61106;
constexpr int ProgramUndecidedAdvice = 61107;    // %1: the reason
constexpr int ProgramNoAptCache = 61108;
constexpr int ProgramAptCacheFailed = 61109;     // %1: the exit code
constexpr int ProgramAptCacheUnfinished = 61110;
constexpr int ProgramAptCacheBadOutput = 61111;
constexpr int ProgramUpdateToolMissing = 61112;  // %1: the program's package
// Said by the network-settings command where no settings program is installed.
constexpr int NetworkSettingsMissing = 61060;
constexpr int PaneCaption = 252;
constexpr int NotesEmptyContent = 3140;
constexpr int NotesUnreadable = 3141;    // %1: the notes file
constexpr int NotesMalformed = 3142;     // %1: the notes file
constexpr int NotesWriteFailed = 3143;   // %1: the notes file
constexpr int NotesCalendarName = 3144;  // accessible name of the calendars
constexpr int NotesBusy = 3145;          // %1: the notes file
constexpr int NavigationCaption = 3150;
constexpr int DetectorMissing = 3151;
constexpr int CertificateToolMissing = 3152;
constexpr int PaneName = 258;
constexpr int ProgressPatches = 1193;
constexpr int ProgressFirewall = 1194;
constexpr int ProgressRuntime = 1195;
constexpr int ProgressIntegrity = 1196;
constexpr int ProgressBrowser = 1197;
constexpr int ExecutableName = 32831;
constexpr int AppName = 57344;
// Our own texts for the parts of the main frame that Qt makes.
constexpr int LoadStateLabel = 61001;   // status-bar element labels
constexpr int ZoomLabel = 61002;
constexpr int ZoomText = 61003;         // zoom button: %1 is the percentage
constexpr int WindowListCaption = 61010;
constexpr int WindowListActivate = 61011;
constexpr int WindowListClose = 61012;
constexpr int ToolbarAddRemove = 61020;
constexpr int LoadStateLoading = 61030; // the load state pane's two texts
constexpr int LoadStateDone = 61031;
constexpr int LoadStateStopped = 61090; // the page's renderer ended abnormally
constexpr int DownloadSaveCaption = 61091; // downloads: the save dialog, the replace question,
constexpr int DownloadReplace = 61092;     // and the download window's texts
constexpr int DownloadRunning = 61093;
constexpr int DownloadDone = 61094;
constexpr int DownloadFailed = 61095;
constexpr int DownloadCancelled = 61096;
constexpr int DownloadCaption = 61097;
constexpr int DownloadSaveFromHost = 61098;   // the save dialog's caption, naming the file's host
// The protected window's mark (its tab's tooltip and the status-bar field),
// and the link overlay's name and its mark of an address the filter refuses.
constexpr int ProtectedWindow = 61200;
constexpr int IdentityPendingForm = 61210;   // a form held back while the bank's host is being checked
constexpr int PinsExpired = 61211;           // the pins are past their date: the program must be updated
constexpr int LinkOverlayName = 61201;
constexpr int LinkRefused = 61202;
// A page's script dialogs, shown inside its own window and naming the site
// that asks; the question before leaving a page is always the program's own.
constexpr int ScriptDialogFromSite = 61220;   // "%1 上的网页显示：", %1 the site
constexpr int ScriptDialogFromPage = 61221;   // a page without a site (data:, a local file)
constexpr int ScriptDialogStop = 61222;       // the check box that stops a page's dialogs
constexpr int ScriptDialogOk = 61223;
constexpr int ScriptDialogCancel = 61224;
constexpr int ScriptDialogAnswer = 61225;     // the prompt's input field, for screen readers
constexpr int LeavePageQuestion = 61226;
constexpr int LeavePageDetail = 61227;
constexpr int LeavePageLeave = 61228;
constexpr int PageAddress = 61229;            // a page window's accessible description: its address
constexpr int ScriptDialogMissed = 61230;     // under the words of a dialog its page asked while behind
constexpr int PagesUnsandboxed = 61231;       // the status bar's lasting warning when run as root
constexpr int PagesUnsandboxedAdvice = 61232; // the health check's browser row, run as root
// A free window's link outside the bank's sites, handed to the desktop.
constexpr int OpenedInDesktopBrowser = 61250;  // the status bar's note, %1 the address
constexpr int DesktopBrowserFailed = 61251;
constexpr int MailQuestion = 61252;            // %1 the e-mail address
constexpr int MailProgramFailed = 61253;
} // namespace str

namespace menu {
constexpr int MainFrame = 128;
constexpr int PageWindow = 130;
constexpr int PageContext = 313;
constexpr int Zoom = 316;
} // namespace menu

namespace toolbar {
constexpr int Standard = 128;
constexpr int HiColor = 129;
} // namespace toolbar

namespace accel {
constexpr int MainFrame = 128;
} // namespace accel

namespace dlg {
constexpr int About = 100;
constexpr int Notes = 314;
constexpr int CustomZoom = 317;
constexpr int Splash = 327;
constexpr int HealthCheck = 328;
constexpr int Download = 340;
} // namespace dlg

// Dialog controls. Numbers repeat between dialogs, hence one namespace each.
namespace ctl {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Unaddressed = -1;

namespace about {
constexpr int Version = 1007;
} // namespace about

namespace notes {
constexpr int NextDay = 1007;
constexpr int Calendar = 1008;
constexpr int Content = 1009;
constexpr int PreviousDay = 1010;
constexpr int AddModify = 1011;
constexpr int DateLabel = 1012;
constexpr int Delete = 1014;
constexpr int Save = 1015;
constexpr int Discard = 1016;
constexpr int Close = 1017;
} // namespace notes

namespace download {
constexpr int State = 1001;
constexpr int Progress = 1002;
constexpr int ShowFolder = 1003;
} // namespace download

namespace zoom {
constexpr int Label = 1013;
constexpr int Percent = 1014;
} // namespace zoom

namespace splash {
constexpr int Text = 1044;
} // namespace splash

namespace health {
constexpr int Progress = 1015;
constexpr int RunAgain = 1016;
constexpr int BrowserResult = 1017;
constexpr int FirewallResult = 1018;
constexpr int IntegrityResult = 1020;
constexpr int BrowserLabel = 1021;
constexpr int FirewallText = 1022;
constexpr int AntivirusLabel = 1025;
constexpr int IntegrityText = 1026;
constexpr int BrowserVersion = 1027;
constexpr int Separator = 1028;
constexpr int BrowserRepair = 1029;
constexpr int FirewallRepair = 1031;
constexpr int AntivirusResult = 1033;
constexpr int AntivirusTree = 1034;
constexpr int IntegrityRepair = 1035;
constexpr int AntivirusRepair = 1036;
constexpr int IntegrityLabel = 1037;
constexpr int PatchLabel = 1038;
constexpr int PatchResult = 1039;
constexpr int PatchList = 1040;
constexpr int PatchRepair = 1041;
constexpr int Close = 1042;
constexpr int BrowserUpToDate = 1043;
constexpr int KeyPinsResult = 1045;
constexpr int KeyPinsLabel = 1046;
constexpr int KeyPinsText = 1047;
constexpr int KeyPinsRepair = 1048;
constexpr int AddedRootsResult = 1049;
constexpr int AddedRootsLabel = 1050;
constexpr int AddedRootsText = 1051;
constexpr int AddedRootsDetails = 1052;
constexpr int ProgramUpdateResult = 1053;
constexpr int ProgramUpdateLabel = 1054;
constexpr int ProgramUpdateText = 1055;
constexpr int ProgramUpdateRepair = 1056;
constexpr int BrowserRelease = 1057;   // the engines of this release and of a later one
} // namespace health

namespace sidepane {
constexpr int Calendar = 1;
} // namespace sidepane
} // namespace ctl

// Window ids of the navigation pane and its pages.
namespace wnd {
constexpr int NavigationPane = 185;
constexpr int WeiboPage = 9202;
constexpr int LoginPage = 9203;
constexpr int WebsitePage = 9204;
constexpr int FinanceNewsPage = 9205;
constexpr int StockPage = 9206;
constexpr int BranchMapPage = 9207;
constexpr int DetectorPage = 9208;
constexpr int CertificateToolPage = 9209;
} // namespace wnd

namespace icon {
constexpr int App = 128;
constexpr int ProtectedWindow = 339;   // the lock on the login window's tab and status-bar field
} // namespace icon

// Pictures that are not icons: image strips, backgrounds and result marks.
namespace bitmap {
constexpr int PaneSmall = 190;          // page images, 16 px wide each
constexpr int PaneSmallHiColor = 191;
constexpr int PaneLarge = 310;          // page images, 24 px wide each
constexpr int HealthBackground = 329;
constexpr int Pass = 331;
constexpr int Splash = 332;
constexpr int Warning = 333;
constexpr int Fail = 334;
} // namespace bitmap

namespace html {
constexpr int Refusal = 335;
constexpr int RefusalBanner = 336;
constexpr int PageStopped = 337;   // shown where a page's renderer ended abnormally
constexpr int IdentityRefusal = 338;   // shown for a pinned host that is not, or cannot be shown to be, the bank
} // namespace html

} // namespace ids
