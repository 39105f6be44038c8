1
  loadi $0 1
  store %g#0 $0
0000 %g#0 1
