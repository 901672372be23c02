#pragma once
// Restoring a window's stored layout so that it is usable on the screen it
// opens on: the window inside the screen's available area and at most its
// size, whatever the settings hold, and splitter panes at the size they were
// saved with.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QSplitter;
class QWidget;

// Bounds as stored in the settings; a value that is missing stays empty. Left
// and top are the position of the window's frame, width and height the size
// of its inside. Wide enough to hold any stored integer and sums of them.
struct TStoredWindowBounds {
    std::optional<qint64> left;
    std::optional<qint64> top;
    std::optional<qint64> width;
    std::optional<qint64> height;
};

struct TWindowPlacement {
    QPoint framePos;    // top-left corner of the frame
    QSize clientSize;   // the inside of the window
};

// Places a window whose frame adds the given margins: the stored size (else the
// design size), shrunk to what fits in the available area with its frame; the
// stored position (else centred), moved so that the whole frame lies inside
// the area. Never overflows, whatever the stored numbers.
TWindowPlacement FitWindowPlacement(const TStoredWindowBounds &stored, const QSize &designSize,
                                    const QRect &available, const QMargins &frame);

// The margins the window system's frame adds to a top-level window: the real
// ones once the window has been shown, else an estimate from the style, so that
// the title bar of a window placed before its first showing stays on the screen.
QMargins WindowFrameMargins(const QWidget *window);

// The available area of the screen that shows most of the stored bounds, else
// of the primary screen; an empty rectangle when there is no screen.
QRect AvailableAreaFor(const TStoredWindowBounds &stored, const QWidget *window);

// Gives the splitter's first pane the size once the splitter has been laid
// out and shown, so that the layout does not scale it; the second pane takes
// the rest. Until then the size is kept as the pane's pending size.
void RestoreFirstPaneSize(QSplitter *splitter, int size);
// The size of the splitter's first pane: the pending size while the splitter
// has not been shown yet, else its current size.
int FirstPaneSize(const QSplitter *splitter);
// Whether a size given by RestoreFirstPaneSize still waits to be applied.
bool FirstPanePending(const QSplitter *splitter);

// Moves and shrinks a top-level window, as it stands now, so that it and its
// frame lie inside the available area of its screen.
void FitIntoScreen(QWidget *window);
// Keeps the window inside its screen's available area whenever it is shown or
// grows.
void KeepInsideScreen(QWidget *window);
// Does the same for every top-level window of the program from now on.
void KeepAllWindowsInsideScreen();
