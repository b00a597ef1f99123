/*
 * memoedit.ch: the modes MEMOEDIT() passes to its user function and the
 * answers the function gives.
 */
#ifndef _MEMOEDIT_CH
#define _MEMOEDIT_CH

/* Modes */
#define ME_IDLE             0      /* idle, all keys handled     */
#define ME_UNKEY            1      /* unknown key, text unchanged */
#define ME_UNKEYX           2      /* unknown key, text changed  */
#define ME_INIT             3      /* initialisation             */

/* Answers of the user function */
#define ME_DEFAULT          0      /* the default action         */
#define ME_IGNORE          32      /* ignore the key             */
#define ME_DATA            33      /* take the key as data       */
#define ME_TOGGLEWRAP      34      /* switch word wrap           */
#define ME_TOGGLESCROLL    35      /* switch scrolling           */
#define ME_WORDRIGHT      100      /* a word to the right        */
#define ME_BOTTOMRIGHT    101      /* to the end of the text     */

#endif
