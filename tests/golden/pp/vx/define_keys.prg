* Identifiers near a define's name: only the whole name, in its own case, is replaced.
#define HB_OO_A 1
#define HB_OO_AB 2
#define HB_OO_F( x ) ( x + 10 )
#define AB 3
x := { HB_OO_A, HB_OO_AB, HB_OO_ABC, HB_OO_a, hb_oo_a, HB_OO_ }
x := HB_OO_A+HB_OO_AB-HB_OO_A*HB_OO_AB
x := { AB, ab, ABC, A, AB_ }
x := HB_OO_F( 5 ) + HB_OO_F + HB_OO_FX( 5 ) + HB_OO_f( 5 )
x := "HB_OO_A" + HB_OO_A + 'AB' + AB
* A define's result names another define; undefined and redefined names.
#define HB_OO_C HB_OO_AB + AB
x := HB_OO_C
#undef HB_OO_AB
x := { HB_OO_A, HB_OO_AB, HB_OO_C }
#define HB_OO_AB 20
x := { HB_OO_AB, HB_OO_C }
#undef AB
x := { AB, HB_OO_C }
