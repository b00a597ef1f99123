/* A C host: runs a script through the engine component, prints its output
 * and then the preprocessed text. Usage: host-c [SCRIPT-FILE] */
#include <stdio.h>
#include <tarrow/tarrow.h>

/* Takes its script from a built-in default or from a file read into the same static buffer, then
   drives one script object through set, run and fetch before releasing it. */
int main(int argc, char** argv) {
  static char text[1 << 16] = "? 'Hello from ' + 'C'";
  if (argc > 1) {
    FILE* f = fopen(argv[1], "rb");
    if (!f) { perror(argv[1]); return 1; }
    size_t n = fread(text, 1, sizeof text - 1, f);
    /* A full buffer alone proves nothing: a file of exactly 65,535 bytes passes because fgetc then
       meets the end of the file. */
    int tooLong = n == sizeof text - 1 && fgetc(f) != EOF;
    fclose(f);
    if (tooLong) { fprintf(stderr, "%s: longer than %zu bytes\n", argv[1], n); return 1; }
    /* Cuts off whatever remains of the default script behind a shorter file. */
    text[n] = '\0';
  }
  IScriptInterpreter* script = NULL;
  HRESULT hr = TarrowCreateInstance(&CLSID_TarrowObject, NULL, CLSCTX_INPROC_SERVER,
                                    &IID_IScriptInterpreter, (void**)&script);
  if (FAILED(hr)) {
    fprintf(stderr, "host-c: cannot create %s (0x%08X)\n", TARROW_PROGID, (unsigned)hr);
    return 1;
  }
  char ppo[TARROW_PPO_SIZE];
  script->lpVtbl->SetScript(script, text);
  script->lpVtbl->Run(script);
  script->lpVtbl->GetPPO(script, ppo);
  printf("\n--- preprocessed ---\n%s\n", ppo);
  script->lpVtbl->Release(script);
  TarrowFreeUnusedLibraries();
  return 0;
}
