/*
 * rddsys.ch: the kinds of database driver RDDREGISTER() registers.
 */
#ifndef _RDDSYS_CH
#define _RDDSYS_CH

#define RDT_FULL            1      /* a driver for tables        */
#define RDT_TRANSFER        2      /* a driver for import and export only (SDF, DELIM) */

#endif
