// The message catalogue: every text the operator sees, in one place — the
// messages of the links, the logo store and the jobs, the captions of the
// sheet and its pages, and the lines of stampa-cli — each in Chinese, the
// program's own texts shown byte for byte, and in English. Texts are UTF-8;
// formats use printf's conversions, the same in both languages.
//
// The code names a text by its Chinese constant (msg::kX); Localize
// (common/language.h) gives the text in the chosen language where the text is
// shown. SAME marks texts that read the same in both languages (names,
// numbers, stampa-cli's own English lines).
#pragma once

#include "common/version.h"

// X(name, Chinese, English)
// clang-format off
#define STAMPA_MESSAGES(X, SAME) \
    /* Start-up and the sheet. */ \
    X(kLibrariesNotLoaded, "装载USB dll 或 pixmelt dll失败!", "Loading the USB library or the pixmelt library failed.") \
    X(kSheetCaption, "Stampa V" STAMPA_VERSION, SAME) \
    X(kMessageBoxCaption, "Stampa", SAME) \
    X(kExitButton, "退  出", "Exit") \
    X(kTabConfig, "配置", "Configuration") \
    X(kTabSelect, "选择", "Select") \
    X(kTabPreview, "预览", "Preview") \
    X(kTabDownload, "下载", "Download") \
    X(kTabPrint, "打印", "Print") \
    /* The sheet's status line: how the last action ended. */ \
    X(kConnectedFormat, "已连接: %s, %s", "Connected: %s, %s") \
    X(kConnectionLostFormat, "连接已断开: %s, %s", "Connection lost: %s, %s") \
    X(kAskReconnect, "与打印机的连接已断开。\n用相同的设置重新连接吗？", "The connection to the printer was lost.\nConnect again with the same settings?") \
    X(kDownloadedFormat, "已下载 %d 个位图到 %s（%d K Bytes，%.1f 秒）", "Downloaded %d logos to %s (%d K Bytes, %.1f s)") \
    X(kPrintedFormat, "已打印 %d 个位图", "Printed %d logos") \
    X(kOutcomePartSeparator, "；", "; ") \
    X(kTestPrintedFormat, "已试打印 %s", "Test print sent: %s") \
    X(kOutcomeFailed, "通讯失败", "Communication failed") \
    /* Connecting (the configuration page's OK and stampa-cli). */ \
    X(kNoLinkChosen, "没有选择正确的通讯端口或驱动程序!", "No valid communication port or driver selected.") \
    X(kDriverNotOpened, "驱动没有打开!", "The driver did not open.") \
    X(kConnectionFailed, "通讯失败.请检查打印机是否与通讯端口正确连接。", "Communication failed. Check that the printer is connected to the port.") \
    X(kNoDriverFound, "找不到正确的打印机驱动!", "No matching printer driver found.") \
    X(kFileNotRegular, "%s 不是普通文件，不予读取", "%s is not a regular file; it is not read") \
    X(kFileTooLarge, "%s 大于 %llu MiB，不予读取", "%s is larger than %llu MiB; it is not read") \
    X(kRefusedModelNamesInConfig, "Stampa.ini 中的型号名称无效（名称不能是路径，最多64字节），已跳过：%s", "Stampa.ini names models whose names are not valid (a name is no path; at most 64 bytes); they are left out: %s") \
    X(kUnknownProfilesInConfig, "Stampa.ini 中的打印机配置文件未知：%s。", "Stampa.ini names printer profiles that are not known: %s.") \
    X(kUnknownProfileWidthUsed, "%s：按纸宽 %d 点检查", "%s: checked against a paper of %d dots") \
    X(kUnknownProfileNoWidth, "%s：纸宽未知，不作检查", "%s: paper width not known, not checked") \
    X(kDriverPortName, "Driver", SAME) \
    X(kUsbDeviceFormat, "QZUSB-%d", SAME) \
    /* The logo store: picking and showing BMP files. */ \
    X(kNotABitmapForUs, "请选择单色位图或24真彩色位图 .", "Choose a monochrome or a 24-bit colour bitmap.") \
    X(kOpenBitmapFailed, "打开位图失败!", "Failed to open the bitmap.") \
    X(kImageTooLarge, "图像太大，打开失败!", "The image is too large; opening failed.") \
    X(kPictureCannotOpen, "无法读取图片 %s。", "The picture %s cannot be read.") \
    X(kPictureMissing, "找不到文件 %s。", "The file %s does not exist.") \
    X(kPictureIsFolder, "%s 是文件夹，不是图片。", "%s is a folder, not a picture.") \
    X(kPictureUnreadable, "无法读取图片 %s：%s。", "The picture %s cannot be read: %s.") \
    X(kPictureTooLargeForALogo, "图片 %s 为 %lld x %lld 像素，超过位图的上限 %d x %d，打开失败!", "The picture %s is %lld x %lld pixels, larger than a logo can be (%d x %d); it is not opened.") \
    X(kBitmapIncomplete, "位图文件 %s 不完整：缺少 %lld 字节的像素数据，打开失败!", "The bitmap %s is incomplete: %lld bytes of its pixels are missing; it is not opened.") \
    X(kPictureDamaged, "图片 %s 已损坏或不完整，无法打开。", "The picture %s is damaged or incomplete and cannot be opened.") \
    X(kPictureTooManyPixels, "图片 %s 声称有 %d x %d 像素，超过6400万像素，不予打开。", "The picture %s claims %d x %d pixels, more than 64 megapixels; it is not opened.") \
    X(kPictureCacheNotWritten, "无法写入图片缓存 %s。", "The picture cache %s cannot be written.") \
    X(kSelectRowsToDelete, "请先在列表中选择需删除的位图!", "First select the logos to delete in the list.") \
    X(kAskDeleteOne, "删除吗?", "Delete?") \
    X(kAskDeleteAll, "删除全部吗?", "Delete all?") \
    /* The download job. */ \
    X(kConfigurePortFirst, "请先在 \"配置\" 页 中配置正确的端口!", "Configure the right port on the \"Configuration\" page first.") \
    X(kAskDownloadRam, "下载所有位图到RAM.\n继续吗?", "Download all logos to RAM.\nContinue?") \
    X(kAskDownloadFlash, "下载所选位图到FLASH.\n继续吗?", "Download the selected logos to FLASH.\nContinue?") \
    X(kSelectLogosFirst, "请先在\"选择\" 页中选择要下载的位图!", "First choose the logos to download on the \"Select\" page.") \
    X(kLogoTooLarge, "位图太大!", "The logo is too large.") \
    X(kLogosTooLarge, "位图总大小太大!", "The logos are too large in total.") \
    X(kTotalAgainstLimitFormat, "共 %lld 字节，上限 %lld 字节。", "%lld bytes in all; the limit is %lld bytes.") \
    X(kRamHoldsEight, "RAM中只能存储8个位图!", "RAM can hold only 8 logos.") \
    X(kFlashHolds255, "FLASH中只能存储255个位图!", "FLASH can hold only 255 logos.") \
    X(kAskDownloadNv, "下载所选位图到NV图形。\n继续吗？", "Download the selected logos to NV graphics.\nContinue?") \
    X(kNvHolds99, "NV图形中最多存储99个位图！", "NV graphics hold at most 99 logos.") \
    X(kFlashUnknownShort, "未知：上次下载未完成", "Unknown: last download incomplete") \
    X(kFlashContentUnknown, "FLASH中的位图未知：上次下载没有完成，请重新下载", "What FLASH holds is unknown: the last download did not complete; download again") \
    X(kFlashNotMarked, "无法写入 %s（%s）：FLASH下载前必须先记下其内容将改变", "%s cannot be written (%s): a FLASH download first notes that the content will change") \
    X(kRecordInUse, "正被另一个 Stampa 使用（已等待 %d 秒）", "in use by another Stampa (waited %d s)") \
    X(kFlashListNotSaved, "已下载到打印机，但无法保存列表文件 %s：%s", "Downloaded to the printer, but the list file %s cannot be saved: %s") \
    X(kNotAModelName, "型号名称无效", "not a valid model name") \
    X(kNvListNotSaved, "NV图形列表无法保存：%s：%s", "The NV graphics list cannot be saved: %s: %s") \
    X(kAskDownloadNvWrites, "下载所选位图到NV图形（写入NV %d 次）。\n继续吗？", "Download the selected logos to NV graphics (%d NV writes).\nContinue?") \
    X(kNvNothingWritten, "NV图形已是最新：%d 个位图未变，没有写入", "NV graphics already up to date: %d logos unchanged, nothing written") \
    X(kAskDownloadNvPlan, "下载所选位图到NV图形（写入NV %d 次）：\n将定义 %d 个，删除 %d 个，未变 %d 个。\n继续吗？", "Download the selected logos to NV graphics (%d NV writes):\n%d to define, %d to delete, %d unchanged.\nContinue?") \
    X(kNvDownloadSummary, "NV图形：定义 %d 个，未变 %d 个，删除 %d 个（写入NV %d 次）", "NV: %d defined, %d unchanged, %d deleted (%d NV writes)") \
    X(kNvNotAllKept, "打印机没有保存全部NV图形。", "The printer did not keep every NV graphic") \
    X(kReplaceAllNv, "先删除全部NV图形", "Delete all NV graphics first") \
    X(kCommunicationFailed, "通讯失败，请重试!", "Communication failed, please try again.") \
    X(kDownloadingLogo, "Downloading Logo:\n", SAME) \
    X(kDownloadProgress, "下载进程", "Download progress") \
    X(kDownloadRunning, "位图正在下载!", "Logos are being downloaded.") \
    /* The print job. */ \
    X(kSetPortFirst, "请先设置通讯端口!", "Set the communication port first.") \
    X(kPleaseWaitPrinting, "请稍等，位图正在打印!", "Please wait, the logos are being printed.") \
    X(kDownloadToFlashFirst, "请先将位图下载到FLASH!", "Download logos to FLASH first.") \
    X(kDownloadToRamFirst, "请先将位图下载到RAM!", "Download logos to RAM first.") \
    X(kDownloadToNvFirst, "请先将位图下载到NV图形!", "Download logos to NV graphics first.") \
    X(kNvKeyNotInPrinter, "NV图形 %s 不在打印机中。", "NV graphic %s is not in the printer.") \
    X(kLogoNumberNotStored, "%s 中没有第 %d 号位图。", "%s holds no logo number %d.") \
    X(kSelectLogosToPrint, "请先在列表中选择需打印的位图!", "First select the logos to print in the list.") \
    /* Captions shared by several pages. */ \
    X(kColumnNumber, "编号", "No.") \
    X(kColumnName, "名称", "Name") \
    X(kColumnPath, "路径", "Path") \
    X(kColumnSize, "大小", "Size") \
    X(kLogoCount, "位图数：", "Logos:") \
    X(kLogoSize, "Logo Size", SAME) \
    X(kKiloBytesFormat, "%d K Bytes", SAME) \
    X(kPrinterInfo, "打印机信息", "Printer") \
    X(kPrinterType, "类型：", "Type:") \
    X(kMemoryChoice, "存储器选择", "Memory") \
    X(kRam, "RAM", SAME) \
    X(kFlash, "Flash", SAME) \
    X(kNv, "NV图形", "NV") \
    X(kScaleNormal, "原始大小", "Unscaled") \
    X(kScaleDoubleWidth, "双倍宽", "Double width") \
    X(kScaleDoubleHeight, "双倍高", "Double height") \
    X(kScaleDoubleBoth, "双倍宽、高", "Double both") \
    /* The configuration page. */ \
    X(kPrinterModel, "打印机类型：", "Printer type:") \
    X(kSerialLinkButton, "串口", "Serial") \
    X(kParallelLinkButton, "并口", "Parallel") \
    X(kDriverLinkButton, "驱动", "Driver") \
    X(kUsbLinkButton, "USB接口", "USB") \
    X(kNetworkLinkButton, "网络接口", "Network") \
    X(kNetworkGroup, "网络选择：", "Network:") \
    X(kNetworkHost, "IP地址：", "Address:") \
    X(kNetworkPort, "端口：", "Port:") \
    X(kSerialGroup, "串口配置", "Serial port") \
    X(kSerialPortName, "串口名称：", "Port name:") \
    X(kBaudRate, "每秒位数：", "Bits/second:") \
    X(kDataBits, "数据位：", "Data bits:") \
    X(kStopBits, "停止位：", "Stop bits:") \
    X(kParity, "奇偶校验：", "Parity:") \
    X(kFlowControl, "数据流控制：", "Flow control:") \
    X(kParallelGroup, "并口选择：", "Parallel port:") \
    X(kParallelPortName, "并口名称：", "Port name:") \
    X(kBaseAddress, "Base &Address", SAME) \
    X(kUsbGroup, "USB口选择：", "USB port:") \
    X(kUsbDeviceName, "USB接口名称：", "Interface:") \
    X(kDriverGroup, "驱动选择：", "Driver:") \
    X(kDriverName, "驱动名称：", "Driver name:") \
    X(kOkButton, "确  定", "OK") \
    X(kQueryStatusButton, "查询状态", "Query status") \
    X(kPrinterStatusFormat, "打印机状态：%s", "Printer status: %s") \
    X(kPrinterStatusOnFormat, "打印机状态 (%s): %s", "Printer status (%s): %s") \
    X(kStatusNormal, "正常", "normal") \
    X(kStatusPaperEnd, "缺纸", "paper out") \
    X(kStatusPaperNearEnd, "纸将尽", "paper low") \
    X(kStatusCoverOpen, "上盖打开", "cover open") \
    X(kStatusOffline, "脱机", "offline") \
    X(kStatusSeparator, "、", ", ") \
    X(kPrinterSilent, "打印机没有应答", "The printer does not answer") \
    X(kPrinterAnswerGarbled, "打印机应答无效", "The printer's answer was not understood") \
    /* Printer profiles and the paper's width. */ \
    X(kProfilesNotRead, "无法读取打印机资料文件 %s", "The printer profiles file %s cannot be read") \
    X(kProfilesMalformed, "打印机资料格式错误", "The printer profiles are malformed") \
    X(kWiderThanPaper, "比纸宽：%d > %d 点", "Wider than the paper: %d > %d dots") \
    X(kWiderLogoLine, "%s：%d > %d 点\n", "%s: %d > %d dots\n") \
    X(kWiderThanPaperLines, "以下位图比纸宽，打印时会被截断：\n%s", "These logos are wider than the paper and will be cut when printed:\n%s") \
    X(kAskContinue, "继续吗？", "Continue?") \
    X(kRefuseWiderThanPaper, "以下位图比纸宽：\n%s", "These logos are wider than the paper:\n%s") \
    X(kNoNvGraphicsOnModel, "此打印机型号不支持NV图形（GS ( L）", "This printer model has no NV graphics (GS ( L)") \
    X(kMemoryNotInFamily, "此打印机系列（%s）没有%s存储", "Printers of this family (%s) have no %s memory") \
    X(kUnknownFamily, "Stampa.ini 的 Family=%s 不是已知的打印机系列（escpos、star-line），按 escpos 处理", "Stampa.ini's Family=%s is no printer family Stampa knows (escpos, star-line): ESC/POS is used") \
    X(kPaperWidthFormat, "纸宽 %d 点", "Paper %d dots") \
    X(kPaperWidthUnknown, "纸宽未知", "Paper width unknown") \
    X(kCannotFitLogo, "无法将 %s 缩到纸宽：图片无法读取或缩放后无法保存", "Cannot fit %s to the paper: the picture cannot be read, or the fitted one cannot be saved") \
    X(kFitPaperWidth, "适合纸宽", "Fit the paper width") \
    X(kFullViewTitle, "%s (%d x %d)", SAME) \
    X(kNoPrintQueueFound, "没有找到打印队列。", "No print queue found.") \
    X(kNoSpoolerRunning, "打印假脱机程序没有运行。", "No print spooler is running.") \
    X(kNetworkAddressIncomplete, "请填写IP地址和端口（1–65535）。", "Fill in the address and a port of 1–65535.") \
    X(kModelWithoutUsbOrDriver, "此打印机型号没有USB和驱动程序通讯。", "This model has no USB or driver link") \
    /* The program's command line: stampa --help. */ \
    X(kStartUsage, "用法：stampa [选项]...", "Usage: stampa [OPTION]...") \
    X(kStartSummary, "把标志图片装入ESC/POS票据打印机：选择图片，转换为单色，下载到打印机的FLASH、RAM或NV图形存储器并打印；经串口、并口、USB、打印后台或网络连接。", "Loads logos into ESC/POS receipt printers: pick pictures, convert them to 1-bit, download them into the printer's FLASH, RAM or NV graphics and print them, over serial, parallel, USB, the print spooler or the network.") \
    X(kStartOptionsHeading, "选项：", "Options:") \
    X(kStartFolderArgument, "--folder 目录", "--folder DIR") \
    X(kStartFolderOption, "在此目录中工作（不存在时创建）：其中的Stampa.ini、位图列表和图片缓存；开头的~表示主目录", "work in DIR (made when missing): its Stampa.ini, logo lists and picture cache; a leading ~ is your home") \
    X(kStartHelpOption, "显示此帮助并退出", "show this help and exit") \
    X(kStartVersionOption, "显示版本并退出", "show the version and exit") \
    X(kStartQtOptions, "其他选项（-platform、-style等）交给Qt处理。", "Other options (-platform, -style, ...) go to Qt.") \
    X(kStartEnvironmentHeading, "环境：", "Environment:") \
    X(kStartLanguageVariable, "zh或en：界面语言，优先于Stampa.ini的[Common] Language和系统语言环境", "zh or en: the language, before Stampa.ini's [Common] Language and the locale") \
    X(kStartPlatformVariable, "offscreen：无显示器运行", "offscreen: run without a display") \
    X(kStartFilesHeading, "文件：", "Files:") \
    X(kStartIniFile, "工作目录中：打印机型号、打印机驱动名称、网络打印机地址", "in the working folder: the printer models, the driver name, the network printer") \
    X(kStartSettingsFile, "上次选择的打印机", "the printer chosen last") \
    X(kStartPortsFile, "串口对应的设备（如com1链接到/dev/ttyS0）", "the serial ports' devices (com1 a link to /dev/ttyS0, say)") \
    X(kStartFolderMissing, "--folder 需要一个目录", "--folder needs a folder") \
    X(kStartFolderFailed, "无法进入目录 %s：%s", "cannot enter the folder %s: %s") \
    X(kStartTryHelp, "详见 stampa --help", "see stampa --help") \
    X(kCliNoPaperWidth, "the model's paper width is not known (give --profile)", SAME) \
    /* The select page. */ \
    X(kSelectListTitle, "选择位图列表", "Selected bitmaps") \
    X(kOpenFilesButton, "打开文件...", "Open files...") \
    X(kDeleteButton, "删   除", "Delete") \
    X(kAlreadyPickedFormat, "已在列表中：%s", "Already in the list: %s") \
    X(kPictureFilesFilter, "图片文件 (*.bmp *.png *.jpg *.jpeg *.gif)", "Pictures (*.bmp *.png *.jpg *.jpeg *.gif)") \
    X(kBitmapFilesFilter, "Bitmap Files(*.bmp)", SAME) \
    X(kAllFilesFilter, "All Files(*.*)", SAME) \
    /* Qt's file dialog's type column, which Qt's own Chinese translation lacks. */ \
    X(kQtFileTypeFolder, "文件夹", "Folder") \
    X(kQtFileTypeFile, "文件", "File") \
    X(kQtFileTypeDrive, "驱动器", "Drive") \
    X(kQtFileTypeShortcut, "快捷方式", "Shortcut") \
    X(kQtFileTypeUnknown, "未知", "Unknown") \
    X(kQtFileTypeOfSuffix, "%1 文件", "%1 File") \
    X(kPickPicturesTitle, "选择要下载的图片", "Choose the pictures to download") \
    /* The preview page. */ \
    X(kPreviewListTitle, "位图列表", "Bitmaps") \
    X(kViewAsPicked, "初始状态", "Original") \
    X(kViewConverted, "变化后状态", "Converted") \
    X(kContrast, "对比度", "Contrast") \
    X(kBrightness, "亮度", "Brightness") \
    X(kMethodGroup, "二值化", "Binarization") \
    X(kMethodThreshold, "阈值", "Threshold") \
    X(kMethodDitherM3, "Dither M3", SAME) \
    X(kMethodDitherM4, "Dither M4", SAME) \
    X(kMethodErrorDiffusion, "错误积累", "Error diffusion") \
    X(kMethodAuto, "自动", "Auto") \
    X(kMethodFloydSteinberg, "Floyd–Steinberg", SAME) \
    X(kMethodAtkinson, "Atkinson", SAME) \
    X(kMethodThreshold50, "阈值 50%", "Threshold 50%") \
    X(kAsPrinted, "按打印效果", "As printed") \
    X(kDensityLabel, "浓度：", "Density:") \
    X(kCalibrateButton, "浓度校准", "Calibrate") \
    X(kSetAsDefaultButton, "设为默认", "Set as default") \
    X(kCalibrationStrip, "%d  %s", SAME) \
    X(kToneKept, "%s 的浓度已设为 %s", "Density of %s set to %s") \
    X(kFamilyKept, "%s 的打印机系列已设为 %s", "Printer family of %s set to %s") \
    X(kFamilyTooltip, "打印机使用的指令系列：escpos（ESC/POS），star-line（Star 打印机的 Star Line 模式）", "The printers' command language: escpos (ESC/POS), star-line (Star printers in Star Line Mode)") \
    X(kMethodKept, "%s 的默认二值化已设为 %s", "Default binarization of %s set to %s") \
    X(kCannotKeepSetting, "无法写入 Stampa.ini：型号 %s 不在其中，或文件无法写入。", "Cannot write Stampa.ini: model %s is not listed there, or the file cannot be written.") \
    X(kScaleGroup, "位图缩放", "Bitmap scaling") \
    X(kTestPrintButton, "试打印", "Test print") \
    /* The download page. */ \
    X(kDownloadListTitle, "下载位图列表", "Logos to download") \
    X(kPortNameLong, "通讯端口名称：", "Port name:") \
    X(kDownloadButton, "下    载", "Download") \
    X(kEstimateFormat, "预计 %d 秒", "About %d s") \
    X(kFlashSizeFormat, "%lld / %lld 字节", "%lld / %lld bytes") \
    X(kFlashCountFormat, "%d / 255", SAME) \
    X(kRamSizeFormat, "%lld / %lld 字节", "%lld / %lld bytes") \
    X(kRamCountFormat, "%d / 8", SAME) \
    X(kNvSizeFormat, "%lld 字节", "%lld bytes") \
    X(kNvCountFormat, "%d / 99", SAME) \
    X(kMemoryFigures, "容量：", "Capacity:") \
    X(kNvFreeOfTotalFormat, "剩余 %lld / 共 %lld 字节", "%lld free of %lld bytes") \
    /* The print page. */ \
    X(kPrintListTitle, "RAM或FLASH中的位图列表", "Logos in RAM or FLASH") \
    X(kPrintListTitleRam, "RAM中的位图列表", "Logos in RAM") \
    X(kPrintListTitleFlash, "FLASH中的位图列表", "Logos in FLASH") \
    X(kPrintListTitleNv, "NV图形中的位图列表", "Logos in NV graphics") \
    X(kPortNameShort, "端口名称：", "Port:") \
    X(kRangeGroup, "打印位图数目选择", "Logos to print") \
    X(kRangePart, "部分", "Part") \
    X(kRangeAll, "全部", "All") \
    X(kSizeGroup, "大小缩放", "Size scaling") \
    X(kPrintButton, "打   印", "Print") \
    X(kPrintLabel, "打印提示", "Print hint") \
    X(kAlignLabel, "对齐：", "Alignment:") \
    X(kAlignLeft, "左", "Left") \
    X(kAlignCenter, "居中", "Centre") \
    X(kAlignRight, "右", "Right") \
    X(kAskDeleteNvFormat, "从打印机删除NV图形 %s? 此操作不能撤销。", "Delete NV graphics %s from the printer? This cannot be undone.") \
    X(kAskDeleteAllNv, "从打印机删除全部NV图形? 此操作不能撤销。", "Delete all NV graphics from the printer? This cannot be undone.") \
    X(kDeletedNvFormat, "已从打印机删除NV图形 %s", "Deleted NV graphics %s from the printer") \
    X(kDeletedAllNv, "已从打印机删除全部NV图形", "Deleted all NV graphics from the printer") \
    X(kDeleteNvButton, "删除NV图形", "Delete NV") \
    /* Who the printer is (GS I) and the profile it names. */ \
    X(kIdentityFirmwareFormat, ", 固件 %s", ", firmware %s") \
    X(kPrinterIdentityFormat, "打印机: %s", "Printer: %s") \
    X(kAskUseMatchedProfile, "打印机报告为 %s。\n使用打印机配置 %s（纸宽 %d 点）吗？\n（本次运行有效；在 Stampa.ini 中写 Profile= 可长期保留）", "The printer reports itself as %s.\nUse the printer profile %s (paper %d dots wide)?\n(For this run; Profile= in Stampa.ini keeps it.)") \
    X(kDetectSerialButton, "自动检测", "Detect") \
    X(kSerialProbeTitle, "正在检测打印机的串口设置…", "Detecting the printer's serial settings…") \
    X(kSerialProbeFoundFormat, "找到打印机：%d 波特，%s（按确定连接）", "Printer found: %d baud, %s (press OK to connect)") \
    X(kFindPrintersButton, "查找…", "Find…") \
    X(kFindPrintersTitle, "查找网络打印机", "Find network printers") \
    X(kFindRangeHintOwn, "范围是本机所在的网络；多个范围用逗号分隔，如 192.168.1.0/24, 10.0.0.1-10.0.0.50", "The range is this computer's own network; separate several with commas, e.g. 192.168.1.0/24, 10.0.0.1-10.0.0.50") \
    X(kFindRangeHintUsual, "本机不在局域网中：范围是商店路由器常用的网络；多个范围用逗号分隔，如 10.0.0.1-10.0.0.50", "This computer is on no local network: the range is what shop routers usually use; separate several with commas, e.g. 10.0.0.1-10.0.0.50") \
    X(kFindRangeLabel, "地址范围:", "Addresses:") \
    X(kFindStart, "查找", "Search") \
    X(kFindCancel, "取消", "Cancel") \
    X(kFindUse, "使用", "Use") \
    X(kFindColumnAddress, "地址", "Address") \
    X(kFindColumnMaker, "厂商", "Maker") \
    X(kFindColumnModel, "型号", "Model") \
    X(kFindColumnProfile, "配置", "Profile") \
    X(kFindColumnState, "状态", "State") \
    X(kFindFoundFormat, "找到 %d 台打印机（共查 %d 个地址）", "%d printers found among %d addresses") \
    X(kSerialProbeNothing, "%s：没有找到应答的打印机（已试所有速率和流控）", "%s: no printer answered at any rate and handshake tried") \
    X(kScanRangeMalformed, "%s：不是IPv4地址或网段（如 192.168.1.0/24）", "%s: not an IPv4 address or network (like 192.168.1.0/24)") \
    X(kScanRangeTooLarge, "%s：网段太大，最多扫描 /22（1024 个地址）", "%s: too large a network; at most a /22 (1024 addresses) is scanned") \
    /* Automatic logos: the printer prints an NV graphic on every receipt. */ \
    X(kAutoLogoGroup, "每张小票自动打印", "Printed on every receipt") \
    X(kAutoLogoButton, "每张小票自动打印…", "On every receipt…") \
    X(kAutoLogoTopLabel, "顶部:", "Top:") \
    X(kAutoLogoBottomLabel, "底部:", "Bottom:") \
    X(kAutoLogoPowerOn, "开机时也打印顶部logo", "Top logo at power-on too") \
    X(kAutoLogoSetButton, "设置", "Set") \
    X(kAutoLogoClose, "关闭", "Close") \
    X(kAutoLogoNone, "无", "None") \
    X(kAutoLogoUnknown, "未知", "unknown") \
    X(kAutoLogoUnconfirmedMark, "（未确认）", " (unconfirmed)") \
    X(kAutoLogoTop, "顶部", "top") \
    X(kAutoLogoBottom, "底部", "bottom") \
    X(kAutoLogoNowFormat, "当前: 顶部 %s；底部 %s", "Now: top %s; bottom %s") \
    X(kAutoLogoCannotConfirm, "此连接不能读取打印机的应答：自动logo的设置已发送，但无法确认", "This link cannot read the printer's answers: the automatic logo setting was sent but cannot be confirmed") \
    X(kAutoLogoUnchanged, "自动logo已是此设置，未写入", "The automatic logos are set so already: nothing written") \
    X(kAutoLogoSetFormat, "已设置自动logo（%d 次NV写入）", "Automatic logos set (%d NV writes)") \
    X(kAutoLogoNotTaken, "打印机没有采用自动logo的设置（当前: 顶部 %s；底部 %s）", "The printer did not take the automatic logo setting (now: top %s; bottom %s)") \
    X(kAutoLogoKeyReplaced, "NV图形 %s 是每张小票%s的logo，将被替换", "NV graphic %s is the logo at the %s of every receipt: it will be replaced") \
    X(kAutoLogoKeyDeleted, "NV图形 %s 是每张小票%s的logo：先取消该自动logo，再删除", "NV graphic %s is the logo at the %s of every receipt: that automatic logo is cancelled, then the graphic deleted") \
    X(kAutoLogoCancelledFormat, "已先取消%s自动logo（NV图形 %s）", "Cancelled the %s automatic logo first (NV graphic %s)") \
    X(kAutoLogoRecordNotSaved, "自动logo的记录无法保存：%s：%s", "The record of the automatic logos cannot be saved: %s: %s") \
    /* Why a link failed (stampa-cli's line after the system's message). */ \
    X(kLinkFailedAt, "%s：%s失败", "%s: %s failed") \
    X(kLinkStepOpen, "打开", "opening") \
    X(kLinkStepLock, "独占设备", "taking the device") \
    X(kLinkStepConfigure, "设置线路", "setting the line up") \
    X(kLinkStepTest, "连接测试", "the link test") \
    X(kLinkStepWrite, "发送", "sending") \
    X(kLinkRemedyUsbPermission, "没有权限：请加入 lp 组（然后重新登录），或按用户指南（docs/user-guide.md）安装USB打印机的udev规则", "join the group 'lp' (then log in again), or install the udev rule for USB printers from the " "user's guide (docs/user-guide.md)") \
    X(kLinkRemedySerialPermission, "没有权限：请加入 dialout 组（然后重新登录）", "join the group 'dialout' (then log in again)") \
    X(kLinkRemedyBusy, "设备忙：另一个程序正在使用它", "the device is busy: another program holds it") \
    X(kLinkRemedyAbsent, "没有此设备：打印机是否已连接并开机？", "no such device: is the printer plugged in and switched on?") \
    X(kLinkRemedyStalled, "打印机不再接收数据：请检查纸张、上盖和电缆", "the printer stopped taking data: check paper, cover and cable") \
    X(kLinkRemedyRefused, "打印机拒绝连接：请检查地址和端口（直接打印为 9100）", "the printer refused the connection: check the address and the port (raw printing is 9100)") \
    X(kLinkRemedyNoConnection, "无法连接：打印机是否已开机并在此网络中？", "no connection: is the printer switched on and on this network?") \
    X(kLinkRemedyGone, "设备已断开：请检查电缆和电源", "the device went away: check the cable and power") \
    X(kLinkSystemReason, "（系统：%s）", " (system: %s)") \
    X(kLinkRemedyNoAnswer, "打印机没有应答：请检查电缆、电源和线路设置", "the printer did not answer: check the cable, power and the line settings") \
    /* Where a job was when its link failed: the second line under the message. */ \
    X(kJobFailedWhere, "%s：%s", "%s: %s") \
    X(kJobStageSending, "发送时", "While sending") \
    X(kJobStageSendingLogo, "发送第 %d 个位图（共 %d 个）时", "While sending logo %d of %d") \
    X(kJobStageFinishing, "结束作业时", "While finishing the job") \
    X(kJobStageWaiting, "等待打印机应答时", "While waiting for the printer's answer") \
    X(kJobNoReason, "打印机不再接收数据，或连接已断开", "the printer stopped taking data, or the link is gone") \
    /* stampa-cli's own lines. */ \
    X(kCliDocumentRefused, "the spooler refused the document", SAME) \
    X(kCliRefusedFile, "refused: %s", SAME) \
    X(kCliCannotConvert, "cannot read %s or write its converted file", SAME) \
    X(kCliBadTone, "--tone takes a number from 0.6 to 1.4, like 1.1", SAME) \
    X(kCliDensity, "%s: density %s", SAME) \
    X(kCliDownloaded, "%d logos downloaded to %s on %s", SAME) \
    X(kCliNoTerminal, "(no terminal to answer on; give --yes to confirm)", SAME) \
    X(kCliAskOkCancel, "[OK/Cancel] (y/N) ", SAME) \
    X(kCliSentLine, "sent %d/%d  (%s)", SAME) \
    X(kCliFlashUnknown, "%s: FLASH unknown (the last download did not complete)", SAME) \
    X(kCliStoredList, "%s: %d logos in FLASH", SAME) \
    X(kCliNvList, "%s: %d logos in NV graphics", SAME) \
    X(kCliNvDeleted, "NV graphics deleted on %s", SAME) \
    X(kCliCannotRead, "cannot read from the printer over this link", SAME) \
    X(kCliNoAnswer, "the printer did not answer", SAME) \
    X(kCliBadNvNumbers, "--logos takes key numbers 1..99, like 3,5", SAME) \
    X(kCliSpoolerUnreachable, " (the spooler could not be asked)", SAME) \
    X(kCliLinkOutcome, "%s  %s  %lld bytes  %.1f s", SAME) \
    X(kCliLinkOk, "ok", SAME) \
    X(kCliNetworkPorts, "tcp: network printers are given as tcp:HOST[:PORT] (port 9100 when omitted); " "`stampa-cli discover --scan A.B.C.D/N` finds them", SAME) \
    X(kCliBadLogoList, "--logos takes 'all' or numbers like 1,3", SAME) \
    X(kCliPrintNeedsMemoryOrDirect, "print takes --memory for the logos stored in the printer, or --direct with picture files", SAME) \
    X(kCliForceNv, " (--force sends them all the same)", SAME) \
    X(kCliUnknownModel, "--model %s: no such printer model in Stampa.ini nor among the profiles", SAME) \
    X(kCliModelNotAName, "--model %s: a model's name is no path (at most 64 bytes, without / \\ : .. or control characters)", SAME) \
    X(kCliDashedFile, "'%s' was read as an option; a file whose name starts with '-' goes after --, as in: ... -- %s", SAME) \
    X(kCliUnknownProfile, "--profile %s: no such printer profile", SAME) \
    X(kCliNearestNames, "; the nearest known: %s", SAME) \
    X(kCliLinkTwice, "--link %s and --link %s name the same printer", SAME) \
    X(kCliNoCutNeedsDirect, "--no-cut goes with --direct (stored logos are printed without a cut)", SAME) \
    X(kCliBadAutoLogoKey, "nv top and nv bottom take an NV graphic's key (01, or its number 1..99, or two characters as listed), or --off", SAME) \
    X(kCliPowerOnTwice, "--at-power-on and --no-at-power-on exclude each other", SAME) \
    X(kCliProfileHint, "the printer reports itself as %s, whose profile is %s: give --profile %s (or --profile auto)", SAME) \
    X(kCliNoProfileMatched, "--profile auto: the printer did not name a known profile; the model's own is used", SAME) \
    X(kCliPlanNv, "plan: define %s; unchanged %s; delete %s; %d NV writes, %lld bytes", SAME) \
    X(kCliPlanWhole, "plan: %s, every logo (%d), %lld bytes", SAME) \
    X(kCliPrintersFound, "%d printers found among %d addresses", SAME) \
    X(kCliDiscoverNeedsOne, "discover takes --scan A.B.C.D/N or --serial PORT", SAME) \
    X(kCliNoNearName, " (`stampa-cli profiles` lists the profiles)", SAME)

// English's singular of the formats that count logos, used for exactly one
// (CountedText, common/language.h); Chinese has one form for every count.
// X(name of the counting format, its English singular)
#define STAMPA_SINGULARS(X) \
    X(kDownloadedFormat, "Downloaded %d logo to %s (%d K Bytes, %.1f s)") \
    X(kPrintedFormat, "Printed %d logo") \
    X(kCliDownloaded, "%d logo downloaded to %s on %s") \
    X(kCliStoredList, "%s: %d logo in FLASH") \
    X(kCliNvList, "%s: %d logo in NV graphics") \
    X(kNvNothingWritten, "NV graphics already up to date: %d logo unchanged, nothing written") \
    X(kAskDownloadNvWrites, "Download the selected logos to NV graphics (%d NV write).\nContinue?") \
    X(kNvDownloadSummary, "NV: %d defined, %d unchanged, %d deleted (%d NV write)") \
    X(kAskDownloadNvPlan, "Download the selected logos to NV graphics (%d NV write):\n%d to define, %d to delete, %d unchanged.\nContinue?") \
    X(kAskDeleteNvFormat, "Delete NV graphic %s from the printer? This cannot be undone.") \
    X(kDeletedNvFormat, "Deleted NV graphic %s from the printer") \
    X(kAutoLogoSetFormat, "Automatic logos set (%d NV write)")
// clang-format on

namespace stampa::msg {

// Each text is an object of its own (one in the whole program, as an inline
// variable), so two texts that read the same in Chinese ("配置": the page's
// tab and the search's profile column) stay two messages: Localize finds a
// text by its address first.
#define STAMPA_DECLARE_TEXT(name, chinese, english) \
    inline constexpr char name##Text[] = chinese;   \
    inline constexpr const char* name = name##Text;
// Expands every catalogue row into a char array kXText holding the Chinese text, plus a pointer kX
// to it. The English argument is ignored here, so passing nullptr for SAME is harmless. Because
// each row is its own array, two identical texts (both "配置") are distinct objects. Pointing
// straight at string literals would leave their merging to the compiler. As inline variables, each
// array is one object in every translation unit, so &kX compares equal program-wide. A duplicate
// name in STAMPA_MESSAGES is a redefinition and does not compile. Not every row is a printf
// format: kQtFileTypeOfSuffix carries Qt's %1 placeholder.
STAMPA_MESSAGES(STAMPA_DECLARE_TEXT, nullptr)
#undef STAMPA_DECLARE_TEXT

// Every text of the catalogue; `english` is null where it reads as the Chinese.
struct CatalogueText {
    // The constant's identifier as text, made by #name, e.g. "kTabConfig" for msg::kTabConfig.
    const char* name;
    // The very pointer msg::kX holds, not a copy of the text, so a lookup by address finds the row
    // and tells two rows with equal Chinese apart.
    const char* chinese;
    // Null for every row written with SAME, since this expansion passes nullptr for it. A reader
    // must fall back to the Chinese field, which for those rows is the shared text, e.g. "Stampa"
    // for kMessageBoxCaption.
    const char* english;
};

// Each row ends in a comma; the last one's trailing comma is allowed in a braced initializer, so
// adding or removing a row at the end of STAMPA_MESSAGES needs no other edit.
#define STAMPA_CATALOGUE_ROW(name, chinese, english) CatalogueText{#name, name, english},
// One entry per row, in STAMPA_MESSAGES' order, so its size is the number of messages. The order
// of rows within the macro is the order a search of this array meets them. Because the same macro
// also produced the msg constants, a text cannot exist in one without the other.
inline constexpr CatalogueText kCatalogue[] = {STAMPA_MESSAGES(STAMPA_CATALOGUE_ROW, nullptr)};
#undef STAMPA_CATALOGUE_ROW

// Pairs a counting format with the English it takes for a count of one; the Chinese needs no such
// entry.
struct SingularText {
    // The pointer msg::kX itself, so matching it against a text by address picks this row even if
    // another message's Chinese read the same.
    const char* plural;  // the catalogue's format, as the code names it
    // Each row here keeps the plural English's printf conversions in the same order, e.g.
    // kNvDownloadSummary's four %d. The caller passes the same arguments to either form.
    const char* english;
};

// The name argument is used unquoted, so it resolves to the msg constant declared above. A
// singular for a name missing from STAMPA_MESSAGES fails to compile, and this expansion must stay
// after the declarations.
#define STAMPA_SINGULAR_ROW(name, english) SingularText{name, english},
// Twelve rows, one per entry of STAMPA_SINGULARS; a counting format without a row here has no
// singular English form.
inline constexpr SingularText kSingulars[] = {STAMPA_SINGULARS(STAMPA_SINGULAR_ROW)};
#undef STAMPA_SINGULAR_ROW

}  // namespace stampa::msg
