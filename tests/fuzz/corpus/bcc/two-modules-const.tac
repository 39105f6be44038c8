1
  load $2 %time
  loadi $3 20
  $1 = (geq $2 $3)
  br $1 L3
  jmp L2
 L3:
  load $4 %time
  loadi $5 40
  $1 = (lt $4 $5)
  br $1 L1
 L2:
  loadi $0 0
  jmp L0
 L1:
  loadi $0 10
  jmp L0
 L0:
  store %I_stim#0 $0
5b7a3e1c-0d2f-4c36-9a51-3f1e8a6d2b01 %I_stim#0 6
  loadi $0 0.1
  store %k#0 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %k#0 1
  loadi $0 -70
  store %V#0 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#0 1
