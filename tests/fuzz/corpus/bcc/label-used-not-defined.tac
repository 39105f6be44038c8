1
  load $2 %time
  br $2 L7
  loadi $0 0
  jmp L0
 L0:
  store %gain#0 $0
11111111-2222-4333-8444-555555555551 %gain#0 3
