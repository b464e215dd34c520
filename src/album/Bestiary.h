// The photo album: five double pages of four photos each, drawn from the save record's
// album slots; the player turns the pages, selects a photo and deletes it or keeps it as a
// picture, and quits back to the task list or to the photo screen it was opened from. For a
// few seconds after a deletion an undo button brings the photo back into its slot.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "ui/Screen.h"

class halamanbuku;

class Bestiary : public ui::Screen<Bestiary> {
public:
    static constexpr int PAGES = 5;
    static constexpr int PER_PAGE = 4;

    Bestiary();
    void Update(rt::Event& e) override;

    void loadPage(int page);                      // fills the four holders of a double page
    void nextFramePage(halamanbuku& page);        // a page at the end of its turn

    int pageNow = 1;
    int photoSelected = 0;                        // position 1-4 of the selected photo; 0 for none
    bool bolLoad = false;
    int counterLoad = 0;
    int undoTicks = 0;                            // ticks left to take the last deletion back; 0 for none

    rt::MovieClip* holder(int position) const;    // oPhoto1 .. oPhoto4 on their pages

private:
    bool hasPrevPage() const;
    bool hasNextPage() const;
    bool aPageTurns() const;                      // a page turns, or the turned one waits to be filled
    void turnPrev();                              // the bPagePrev row
    void turnNext();                              // the bPageNext row
    void turn(halamanbuku* resting, halamanbuku* turning);
    void clearSelection();
    void loadParentChild(rt::MovieClip& holder, int kind, int slot);
    void loadPhotoBayi(rt::MovieClip* baby, const char* record, int slot);
    void onClickPhoto(rt::MovieClip& holder);
    bool hasSelection() const;
    void onClickDelete();                         // the bDeletePhoto row
    void onDeleteButton(rt::Event& e);
    void onSavePicture();                         // the bSavePicture row: the selected photo as a picture
    void onPictureButton(rt::Event& e);
    void keepToastOffUndo();                      // a toast showing with the undo button stands above it
    void onClickQuit();
    bool canUndo() const;
    void onClickUndo();
    void endUndo();

    nlohmann::json m_deleted;                     // what the deleted slot held
    int m_deletedSlot = 0;
};
