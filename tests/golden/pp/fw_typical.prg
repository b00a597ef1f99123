#include "FiveWin.ch"
function Main()
   local oWnd, oDlg, oBtn, oGet, cName := "x", oLbx, nSel := 1, oMenu, oFont
   DEFINE WINDOW oWnd TITLE "Test" MENU BuildMenu()
   DEFINE WINDOW oWnd FROM 1, 1 TO 20, 60 TITLE "Frame" MDI
   DEFINE WINDOW oWnd MDICHILD TITLE "Child" OF oWnd
   DEFINE DIALOG oDlg RESOURCE "MAIN" TITLE "Hello" OF oWnd
   DEFINE DIALOG oDlg FROM 2, 2 TO 10, 40 TITLE "Sized"
   @ 1, 1 SAY "Name:" OF oDlg
   @ 1, 8 GET oGet VAR cName OF oDlg SIZE 80, 12
   @ 1, 8 GET cName OF oDlg PASSWORD
   @ 2, 8 GET cName MEMO OF oDlg
   @ 3, 1 BUTTON oBtn PROMPT "&Ok" OF oDlg ACTION oDlg:End()
   @ 3, 10 BUTTON "&Cancel" SIZE 40, 12 ACTION ( lOk := .F., oDlg:End() ) CANCEL
   @ 4, 1 LISTBOX oLbx VAR nSel ITEMS { "a", "b" } SIZE 50, 50 OF oDlg
   @ 4, 1 LISTBOX oLbx FIELDS Name, Age HEADERS "Name", "Age" SIZE 100, 80 OF oDlg
   @ 5, 1 CHECKBOX lOk PROMPT "Sure" OF oDlg
   @ 6, 1 COMBOBOX cName ITEMS { "x", "y" } OF oDlg ON CHANGE MsgInfo( cName )
   ACTIVATE DIALOG oDlg CENTERED
   ACTIVATE DIALOG oDlg ON INIT oBtn:SetFocus() VALID lOk
   ACTIVATE WINDOW oWnd MAXIMIZED ON RESIZE oWnd:Refresh()
   REDEFINE BUTTON oBtn ID 10 OF oDlg ACTION MsgInfo( "hi" )
   REDEFINE GET oGet VAR cName ID 20 OF oDlg
   REDEFINE SAY PROMPT "x" ID 30 OF oDlg
   REDEFINE LISTBOX oLbx VAR nSel ITEMS { "a" } ID 40 OF oDlg
   DEFINE FONT oFont NAME "Arial" SIZE 0, -12 BOLD
   SET RESOURCES TO "a.dll", "b.dll"
   SET _3DLOOK ON
   RELEASE FONT oFont, oFont2
   ? "a", 1
   ?
   CLS
   READ
   x := RGB( 255, 0, 0 ) + CLR_LIGHTGRAY + FM_CLICK
   WM_DDE_ACK( 5 )
   x := WM_DDE_ACK
return nil

function BuildMenu()
   local oMenu
   MENU oMenu
      MENUITEM "&File"
      MENU
         MENUITEM "&Open" ACTION Open() MESSAGE "Open a file"
         SEPARATOR
         MENUITEM "E&xit" ACTION oWnd:End()
      ENDMENU
   ENDMENU
return oMenu

DLL FUNCTION MessageBeep( nType AS _INT ) AS BOOL PASCAL LIB "user32.dll"

function More()
   local oBar, oTimer, oBrush, oFld, oPrn, n := 0, oIni, cVal
   DEFAULT a := 1
   DEFINE BUTTONBAR oBar SIZE 24, 24 OF oWnd
   DEFINE BUTTON OF oBar RESOURCE "OPEN" ACTION Open() TOOLTIP "Open"
   DEFINE BRUSH oBrush COLOR CLR_BLUE
   SET MESSAGE OF oWnd TO "Ready" CENTERED CLOCK DATE
   DEFINE TIMER oTimer INTERVAL 1000 ACTION Tick() OF oWnd
   ACTIVATE TIMER oTimer
   @ 0, 0 FOLDER oFld PROMPTS "One", "Two" DIALOGS "DLG1", "DLG2" OF oDlg
   REDEFINE CHECKBOX lOk ID 50 OF oDlg ON CHANGE Changed()
   REDEFINE n AS NUMERIC RESOURCE 10
   INI oIni FILE "app.ini"
      GET cVal SECTION "Main" ENTRY "Name" DEFAULT "none" OF oIni
      SET SECTION "Main" ENTRY "Name" TO cVal OF oIni
   ENDINI
   PRINT oPrn NAME "Report" PREVIEW
      PAGE
         oPrn:Say( 1, 1, "x" )
      ENDPAGE
   ENDPRINT
   DO
      n++
   UNTIL n > 3
   SAVE SCREEN TO cScr
   RESTORE SCREEN FROM cScr
   @ 1, 1 PROMPT "x"
   MENU TO n
   CLEAR SCREEN
   SET RESOURCES TO
   x := SaveScreen( 0, 0, 24, 79 )
   ?? "done"
   ACTIVATE POPUP oMenu AT 10, 10 OF oWnd
   DEFINE CURSOR oCur HAND
   @ 2, 2 BITMAP oBmp FILE "logo.bmp" OF oDlg NOBORDER
   @ 3, 3 RADIO oRad VAR n ITEMS "a", "b" OF oDlg
   @ 4, 4 METER oMet VAR n TOTAL 100 OF oDlg
   @ 1, 1 GROUP oGrp TO 5, 20 PROMPT "Box" OF oDlg
   DEFINE ICON oIco FILE "app.ico"
   @ 2, 1 SCROLLBAR oSb VERTICAL FROM 1 TO 10 OF oDlg
   x := bSETGET( cName ) ; y := CRLF ; Set3dLook( .T. )
return nil
