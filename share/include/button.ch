/*
 * button.ch: the hit-test results of the screen objects (HITTEST() of
 * push buttons, check boxes, list boxes, scroll bars and browses) and the
 * scroll bar orientations.
 */
#ifndef _BUTTON_CH
#define _BUTTON_CH

/* Hit-test results */
#define HTNOWHERE           0      /* outside the object         */
#define HTTOPLEFT           1      /* the top left corner        */
#define HTTOP               2      /* the top border             */
#define HTTOPRIGHT          3      /* the top right corner       */
#define HTRIGHT             4      /* the right border           */
#define HTBOTTOMRIGHT       5      /* the bottom right corner    */
#define HTBOTTOM            6      /* the bottom border          */
#define HTBOTTOMLEFT        7      /* the bottom left corner     */
#define HTLEFT              8      /* the left border            */
#define HTBORDERFIRST       1
#define HTBORDERLAST        8
#define HTCLIENT          -1       /* inside the object          */

/* Scroll bar orientations */
#define SCROLL_VERTICAL     1
#define SCROLL_HORIZONTAL   2

#endif
